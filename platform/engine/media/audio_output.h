// The sound device as the engine sees it: voices that play a clip once or in a loop. The
// headless twin plays nothing but keeps time with the game clock, so "is it still playing?"
// has the same answer with or without a sound card, and whether a clip is made yet (its length
// is known from the start).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/media/audio_clip.h"

namespace engine {

class Time;

class AudioOutput {
 public:
  using VoiceId = int;
  static constexpr VoiceId kNoVoice = -1;

  virtual ~AudioOutput() = default;
  // Starts `clip` on a new voice; kNoVoice when it cannot be played.
  virtual VoiceId Start(const AudioClipRef& clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Which implementation this is, for the start-up report.
  virtual std::string description() const = 0;
  // Once a frame, on the main thread: an output that waits for clips still being made starts
  // them here.
  virtual void Advance() {}
  // Holds every voice where it is, or lets them all go on; while held, a voice still counts as
  // playing. The headless twin follows the game clock, which stands still while nothing runs.
  virtual void SetPaused(bool) {}
};

class NullAudioOutput : public AudioOutput {
 public:
  explicit NullAudioOutput(const Time& time) : time_(time) {}
  VoiceId Start(const AudioClipRef& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  std::string description() const override { return "silent (keeps time with the game clock)"; }
  // The volume a voice plays at, for tests; 0 for a voice that is not playing.
  float VolumeOf(VoiceId voice) const;

 private:
  struct Voice {
    VoiceId id;
    double start;
    double length;
    bool loop;
    float volume;
  };
  const Voice* Find(VoiceId voice) const;
  const Time& time_;
  std::vector<Voice> voices_;
  VoiceId next_id_ = 1;
};

}  // namespace engine
