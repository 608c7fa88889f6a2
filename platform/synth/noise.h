// Our own seeded white noise, so a score renders to the same samples on every run.
#pragma once

#include <cstdint>

namespace synth {

// A xorshift generator: fast, and good enough for the ear.
class Noise {
 public:
  explicit Noise(std::uint32_t seed);
  double Next();  // uniform in [-1, 1)

 private:
  std::uint32_t state_;
};

// Combines two numbers into a well-spread seed, so every note of a part gets its own noise.
std::uint32_t MixSeed(std::uint32_t a, std::uint32_t b);

}  // namespace synth
