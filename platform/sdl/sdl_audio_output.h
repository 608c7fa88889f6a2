// Sound through SDL_mixer: each voice is a mixer channel. Without a sound card the mixer is
// opened on SDL's dummy driver, so the same code runs silently.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/engine/audio_output.h"
#include "platform/sdl/sdl_handles.h"

namespace engine {
class Log;
}

namespace sdl {

class SdlAudioOutput : public engine::AudioOutput {
 public:
  // None when no mixer could be opened at all (after one warning line).
  static std::unique_ptr<SdlAudioOutput> Open(engine::Log& log);
  ~SdlAudioOutput() override;

  VoiceId Start(const engine::AudioClipRef& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  std::string description() const override;
  void SetPaused(bool paused) override;
  bool silent() const { return silent_; }

 private:
  static constexpr int kChannels = 64;
  SdlAudioOutput(engine::Log& log, bool silent);
  Mix_Chunk* ChunkFor(const engine::AudioClipRef& clip);
  // A voice id names a channel and the start that used it, so a reused channel is not stopped
  // by an old id.
  int ChannelOf(VoiceId voice) const;

  engine::Log& log_;
  bool silent_;
  std::map<const engine::AudioClip*, std::pair<engine::AudioClipRef, ChunkHandle>> chunks_;
  std::vector<int> serials_;
  int next_serial_ = 1;
};

}  // namespace sdl
