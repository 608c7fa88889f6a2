// Audio source voices.
#include "platform/engine/media/audio_source.h"

#include <algorithm>

#include "platform/engine/core/engine.h"

namespace engine {

namespace {
// Plays a clip through the current engine's output, on one main voice that Play restarts and on
// one-shots that may overlap. Volume, mute and gain changes all go through SetVolume, which
// updates the voices held. Voices can end in the output without notice here, so the queries ask it
// about each id.
AudioOutput& Output() {
  return Engine::Current().audio();
}
}  // namespace

AudioSource::~AudioSource() {
  // The engine may already be gone, and Output() needs a current one.
  if (Engine::HasCurrent())
    Stop();
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume;
  if (main_ != AudioOutput::kNoVoice)
    Output().SetVolume(main_, EffectiveVolume());
  for (AudioOutput::VoiceId v : one_shots_)
    Output().SetVolume(v, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  // Sets the same volume again so that voices already playing take on the change.
  SetVolume(volume_);
}

void AudioSource::SetGain(float gain) {
  gain_ = gain;
  SetVolume(volume_);
}

void AudioSource::Play() {
  // Once main_ is overwritten, the old voice could no longer be stopped from here.
  if (main_ != AudioOutput::kNoVoice)
    Output().Stop(main_);
  main_ = Output().Start(clip, EffectiveVolume(), loop_);
}

void AudioSource::PlayOneShot() {
  // Keeps the list from growing with each shot.
  ForgetEnded();
  const AudioOutput::VoiceId v = Output().Start(clip, EffectiveVolume(), false);
  if (v != AudioOutput::kNoVoice)
    one_shots_.push_back(v);
}

void AudioSource::Stop() {
  if (main_ != AudioOutput::kNoVoice)
    Output().Stop(main_);
  main_ = AudioOutput::kNoVoice;
  for (AudioOutput::VoiceId v : one_shots_)
    Output().Stop(v);
  one_shots_.clear();
}

bool AudioSource::isPlaying() const {
  if (main_ != AudioOutput::kNoVoice && Output().IsPlaying(main_))
    return true;
  return std::any_of(one_shots_.begin(), one_shots_.end(),
                     [](AudioOutput::VoiceId v) { return Output().IsPlaying(v); });
}

int AudioSource::playingVoices() const {
  int count = main_ != AudioOutput::kNoVoice && Output().IsPlaying(main_) ? 1 : 0;
  for (AudioOutput::VoiceId v : one_shots_)
    count += Output().IsPlaying(v) ? 1 : 0;
  return count;
}

void AudioSource::ForgetEnded() {
  std::erase_if(one_shots_, [](AudioOutput::VoiceId v) { return !Output().IsPlaying(v); });
}

}  // namespace engine
