// The game's one seedable random generator, giving the same numbers on every platform.
#include "platform/engine/core/random.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Spreads any seed, including 0 and small counters, over the whole state space.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr std::uint64_t kPcgMultiplier = 6364136223846793005ull;

}  // namespace

Random::Random(std::uint64_t seed) {
  Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t mix = seed;
  const std::uint64_t initial_state = SplitMix64(mix);
  // The increment selects one of 2^63 streams and must be odd.
  increment_ = (SplitMix64(mix) << 1) | 1u;
  state_ = 0;
  NextU32();
  state_ += initial_state;
  NextU32();
}

std::uint32_t Random::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * kPcgMultiplier + increment_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<std::uint32_t>(old >> 59);
  return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
}

int Random::Range(int a, int b) {
  if (a == b)
    return a;
  if (a > b)
    std::swap(a, b);
  // The width of [a, b) is at most 2^32 - 1, so it fits in 32 unsigned bits.
  const auto width = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  // Raw values below 2^32 mod width would make the low results more likely; draw again.
  const std::uint32_t reject_below = (0u - width) % width;
  std::uint32_t raw = NextU32();
  while (raw < reject_below)
    raw = NextU32();
  return static_cast<int>(static_cast<std::int64_t>(a) + raw % width);
}

float Random::Range(float a, float b) {
  if (a == b)
    return a;
  if (a > b)
    std::swap(a, b);
  return FloatInRangeFromBits(NextU32(), a, b);
}

float FloatInRangeFromBits(std::uint32_t bits, float from, float to) {
  constexpr double kSteps = double((1u << 24) - 1);
  const double t = double(bits >> 8) / kSteps;
  // This form gives exactly `from` at t == 0 and exactly `to` at t == 1; working in double
  // keeps the spread of huge bounds finite, and the clamp keeps rounding inside the bounds.
  const auto value = static_cast<float>(double(from) * (1.0 - t) + double(to) * t);
  return std::clamp(value, std::min(from, to), std::max(from, to));
}

}  // namespace engine
