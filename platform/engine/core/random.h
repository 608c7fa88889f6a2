// The game's one seedable random generator, giving the same numbers on every platform.
#pragma once

#include <cstdint>

namespace engine {

// A PCG32 generator (64-bit state, 32-bit output) seeded through splitmix64. The algorithm
// and the mappings to ranges are our own code rather than the standard library's
// distributions, so a seed replays the same level on every compiler and platform.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0);
  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }
  std::uint32_t NextU32();

  // Uniform on [a, b-1]; a == b gives a; reversed bounds are swapped, so Range(5, 2) is
  // uniform on [2, 4]. Valid for every pair of ints, including the extremes.
  int Range(int a, int b);

  // Uniform on [a, b], both ends reachable; reversed bounds are swapped; a == b gives a.
  float Range(float a, float b);

 private:
  std::uint64_t seed_ = 0;
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1;
};

// The raw-to-float step of Random::Range(float, float), exposed so both ends can be checked:
// bits 0 maps exactly to `from` and bits 0xFFFFFFFF exactly to `to`. Only the top 24 bits are
// used, giving 2^24 evenly spaced steps. `from` may be greater than `to`.
float FloatInRangeFromBits(std::uint32_t bits, float from, float to);

}  // namespace engine
