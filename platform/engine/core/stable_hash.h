// A 64-bit hash of text that is the same in every run and build (FNV-1a), for cache keys.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// `start` chains hashes: StableHash(b, StableHash(a)) is the hash of a followed by b.
inline std::uint64_t StableHash(std::string_view text,
                                std::uint64_t start = 1469598103934665603ull) {
  std::uint64_t h = start;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace engine
