// Writes a clip as an in-memory WAV file, the form the audio backend hands to the mixer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/media/audio_clip.h"

namespace synth {

// A canonical 44-byte header (PCM, 16-bit little-endian, the clip's rate and channels) and
// the samples.
std::vector<std::uint8_t> EncodeWav(const engine::AudioClip& clip);

}  // namespace synth
