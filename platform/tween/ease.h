// Easing curves: how a tween's progress in time maps to progress in value, and their names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tween {

enum class Ease : std::uint8_t {
  kLinear,
  kInSine,
  kOutSine,
  kInOutSine,
  kInQuad,
  kOutQuad,
  kInOutQuad,
  kInCubic,
  kOutCubic,
  kInOutCubic,
  kInQuart,
  kOutQuart,
  kInOutQuart,
  kInQuint,
  kOutQuint,
  kInOutQuint,
  kInExpo,
  kOutExpo,
  kInOutExpo,
  kInCirc,
  kOutCirc,
  kInOutCirc,
  kInBack,
  kOutBack,
  kInOutBack,
  kInElastic,
  kOutElastic,
  kInOutElastic,
  kInBounce,
  kOutBounce,
  kInOutBounce,
};

// Every Ease lies in [0, kEaseCount), in declaration order.
inline constexpr int kEaseCount = static_cast<int>(Ease::kInOutBounce) + 1;

namespace detail {
// Every ease for t strictly between 0 and 1.
float EvaluateInside(Ease ease, float t);
}  // namespace detail

// The eased progress for time progress t. t is clamped to [0, 1]; the result is exactly 0 at 0
// and exactly 1 at 1, and may leave [0, 1] in between (Back and Elastic overshoot). The default
// ease is worked out here, inline, as every running tween asks for it each frame.
inline float Evaluate(Ease ease, float t) {
  // The comparisons also send NaN to the start.
  if (!(t > 0.0f))
    return 0.0f;
  if (t >= 1.0f)
    return 1.0f;
  if (ease == Ease::kOutQuad) {
    const double rest = 1.0 - t;
    return static_cast<float>(1.0 - rest * rest);
  }
  return detail::EvaluateInside(ease, t);
}

// "OutQuad" for Ease::kOutQuad, and so on.
std::string_view EaseName(Ease ease);

// Reads a name as written in data files: case is ignored, and '-', '_' and spaces between the
// words are too, so "OutQuad", "outquad", "out-quad" and "OUT_QUAD" all give kOutQuad.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace tween
