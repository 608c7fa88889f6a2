// A 64-bit hash of text that is the same in every run and build (FNV-1a), for cache keys.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

inline std::uint64_t StableHash(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace engine
