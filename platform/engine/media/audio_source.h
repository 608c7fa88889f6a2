// A component that plays one clip through the engine's audio output: a restartable main voice
// plus any number of overlapping one-shots, with volume, loop and mute.
#pragma once

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/media/audio_clip.h"
#include "platform/engine/media/audio_output.h"

namespace engine {

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  AudioClipRef clip;
  // The mixer group this source feeds; recorded for the mixer, not interpreted here.
  std::string outputGroup;

  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Plays the clip from the beginning on the main voice, cutting off what that voice played.
  void Play();
  // Plays the clip once more on a voice of its own, overlapping whatever already plays.
  void PlayOneShot();
  // Stops everything this source plays, one-shots included.
  void Stop();
  bool isPlaying() const;
  // How many voices of this source are sounding now (the main one and the one-shots).
  int playingVoices() const;

 private:
  float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
  void ForgetEnded();

  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  AudioOutput::VoiceId main_ = AudioOutput::kNoVoice;
  std::vector<AudioOutput::VoiceId> one_shots_;
};

}  // namespace engine
