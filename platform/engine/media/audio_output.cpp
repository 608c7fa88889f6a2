// The headless audio output.
#include "platform/engine/media/audio_output.h"

#include <algorithm>

#include "platform/engine/core/time.h"

namespace engine {

// Stands in for a sound device by noting when each voice started and how long its clip lasts;
// whether it still plays is worked out from the game clock when asked. Ended voices stay listed
// until the next Start clears them.
AudioOutput::VoiceId NullAudioOutput::Start(const AudioClipRef& clip, float volume, bool loop) {
  if (!clip)
    return kNoVoice;
  // Forget voices that have ended, so a long game does not grow the list.
  std::erase_if(voices_, [this](const Voice& v) { return !IsPlaying(v.id); });
  voices_.push_back({next_id_, time_.time(), clip->lengthSeconds(), loop, volume});
  return next_id_++;
}

void NullAudioOutput::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioOutput::SetVolume(VoiceId voice, float volume) {
  for (Voice& v : voices_) {
    if (v.id == voice)
      v.volume = volume;
  }
}

// The pointer leads into the vector, so it holds only until a voice is added or removed.
const NullAudioOutput::Voice* NullAudioOutput::Find(VoiceId voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(),
                         [voice](const Voice& v) { return v.id == voice; });
  return it != voices_.end() ? &*it : nullptr;
}

bool NullAudioOutput::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  // Started at 10.0 with a length of 1.5, a voice has ended at exactly 11.5; a looping one plays
  // until stopped.
  return v != nullptr && (v->loop || time_.time() < v->start + v->length);
}

float NullAudioOutput::VolumeOf(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v != nullptr && IsPlaying(voice) ? v->volume : 0.0f;
}

}  // namespace engine
