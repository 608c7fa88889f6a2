// Lays a score out in time: every sounding of every voice, and the clip's exact length.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/synth/score.h"
#include "platform/synth/voice_renderer.h"

namespace synth {

struct Arrangement {
  std::vector<Sounding> soundings;
  std::int64_t frames = 0;
  bool loop = false;
  std::int64_t echo_delay = 0;   // frames; 0 for no echo
  std::int64_t fade_frames = 0;  // faded out at the very end, where sound is cut short
};

// An effect lasts until its last voice (and echo) falls silent, or exactly its `length`. A
// looping piece lasts exactly its song, a whole number of bars; other pieces add the tail.
// Fails when the clip would be too long or too much work to render. `score` must outlive the
// result, whose soundings point at its voices.
std::variant<Arrangement, ScoreError> Arrange(const Score& score, int sample_rate);

}  // namespace synth
