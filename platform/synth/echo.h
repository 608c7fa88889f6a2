// A feedback delay added to the whole mix.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

// Adds `mix` times the echoes (each `feedback` times the one before) to `samples`. A looping
// clip gets the echo it has once it has played round long enough for the echoes to settle, so
// echoes from its end sound over its start. Otherwise the clip must already have room for the
// tail.
void ApplyEcho(std::vector<float>& samples, int channels, std::int64_t delay_frames,
               double feedback, double mix, bool loop);

// Frames after the dry sound ends for the echoes to fall below -60 dB.
std::int64_t EchoTailFrames(std::int64_t delay_frames, double feedback);

}  // namespace synth
