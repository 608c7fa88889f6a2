// Our own seeded white noise, so a score renders to the same samples on every run.
#include "platform/synth/noise.h"

namespace synth {

Noise::Noise(std::uint32_t seed) : state_(MixSeed(seed, 0x9e3779b9u)) {
  if (state_ == 0)  // the one state xorshift never leaves
    state_ = 1;
}

double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

std::uint32_t MixSeed(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x85ebca6bu ^ (b + 0x7f4a7c15u);
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

}  // namespace synth
