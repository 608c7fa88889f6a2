// A component that plays one clip through the engine's audio output: a restartable main voice
// plus any number of overlapping one-shots, with volume, loop and mute. The gain is the
// listener's level for this source, on top of the volume a play call sets: its voices play at
// volume times gain, or silent while muted.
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
  float gain() const { return gain_; }
  // Applied at once to every voice of this source.
  void SetGain(float gain);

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
  float EffectiveVolume() const { return mute_ ? 0.0f : volume_ * gain_; }
  void ForgetEnded();

  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  float gain_ = 1.0f;
  AudioOutput::VoiceId main_ = AudioOutput::kNoVoice;
  std::vector<AudioOutput::VoiceId> one_shots_;
};

}  // namespace engine
