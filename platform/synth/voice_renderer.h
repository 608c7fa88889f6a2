// Renders one sounding of a voice: oscillator, glides, modulation, filters and envelope.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/synth/score.h"

namespace synth {

// One time a voice sounds: once in an effect, once per note in music.
struct Sounding {
  const Voice* voice = nullptr;
  double note_hz = 0;      // the note played; voices with a fixed pitch ignore it
  std::int64_t start = 0;  // frame where the effect or note begins; the voice's `at` comes after
  std::int64_t hold = 0;   // frames the note is held before its release
  double gain = 1;         // voice gain times instrument gain
  double pan = 0;
  std::uint32_t seed = 0;
};

// Frames from the sounding's start to its silence, its `at` delay included.
std::int64_t SoundingEnd(const Sounding& sounding, int sample_rate);

// Fills `out` with the voice's samples, from its first audible frame to silence, and returns
// the clip frame that `out` begins at.
std::int64_t RenderSounding(const Sounding& sounding, int sample_rate, std::vector<float>& out);

}  // namespace synth
