// Sound through SDL_mixer: each voice is a mixer channel. Without a sound card the mixer is
// opened on SDL's dummy driver, so the same code runs silently.
//
// A clip still being made when asked for is requested; a looping one (music) waits and starts
// from its beginning once made, its voice counting as playing meanwhile; any other (an effect,
// whose moment would be gone) is skipped. No frame waits for a clip.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/engine/media/audio_output.h"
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
  void Advance() override;
  void SetPaused(bool paused) override;
  bool silent() const { return silent_; }

 private:
  static constexpr int kChannels = 64;
  // Voices waiting for their clip have ids from here up, above every channel voice's id.
  static constexpr VoiceId kFirstWaitingId = 1 << 30;
  struct Chunk {
    engine::AudioClipRef clip;
    std::vector<std::int16_t> converted;  // empty when the mixer plays the clip's own samples
    ChunkHandle chunk;
  };
  struct Waiting {
    VoiceId id;
    engine::AudioClipRef clip;
    float volume;
    bool tried = false;          // the clip was made and its start tried
    VoiceId started = kNoVoice;  // the channel voice that start gave
  };
  SdlAudioOutput(engine::Log& log, bool silent);
  Mix_Chunk* ChunkFor(const engine::AudioClipRef& clip);
  // Frees the chunks of long clips that no channel plays, so a music played once does not stay.
  void ForgetIdleLongChunks();
  VoiceId StartNow(const engine::AudioClipRef& clip, float volume, bool loop);
  // A voice id names a channel and the start that used it, so a reused channel is not stopped
  // by an old id; a waiting voice's id stands for the channel voice it started.
  int ChannelOf(VoiceId voice) const;

  engine::Log& log_;
  bool silent_;
  int device_rate_ = 0;
  Uint16 device_format_ = 0;
  int device_channels_ = 0;
  std::map<const engine::AudioClip*, Chunk> chunks_;
  std::vector<Waiting> waiting_;
  std::vector<int> serials_;
  int next_serial_ = 1;
  VoiceId next_waiting_ = kFirstWaitingId;
};

}  // namespace sdl
