// How a rotation tween gets from its start angles to its end angles.
#pragma once

#include <cstdint>

namespace tween {

enum class RotateMode : std::uint8_t {
  kShortest,   // each Euler angle turns at most 180 degrees, whichever way is shorter
  kBeyond360,  // each Euler angle runs straight to the end value, so 0 to 720 turns twice
};

}  // namespace tween
