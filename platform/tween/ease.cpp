// The easing formulas and the name table.
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tween {

namespace {

// Computes easing curves and converts between Ease values and their names. Curve holds one formula
// per ease, with OutBounce and InOutPower shared by several cases, and EvaluateInside runs it in
// double before narrowing to float. EaseName and EaseFromName both use this table by position, so
// its order must match the numeric values of Ease.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

constexpr double kPi = std::numbers::pi;
// How far Back eases pull away before heading for the end: about a tenth of the distance.
constexpr double kBackOvershoot = 1.70158;
// Each half of the in-out form covers half the distance, so it needs a larger constant, about
// 2.595, to dip by the same tenth.
constexpr double kBackOvershootInOut = kBackOvershoot * 1.525;
// Elastic eases ring with a period of 0.3 of the duration; each half of the in-out form rings
// with a period of 0.45 of its half.
constexpr double kElasticWave = 2.0 * kPi / 3.0;
constexpr double kElasticWaveInOut = 2.0 * kPi / 4.5;

// The first arc starts at 0 and reaches 1 at t = 1/2.75, about 0.364.
double OutBounce(double t) {
  // Four parabolic arcs, each lower than the one before, the last landing on 1.
  constexpr double kHeight = 7.5625;
  // kHeight is the square of this, so an arc offset of x/2.75 rises by x squared.
  constexpr double kSpan = 2.75;
  if (t < 1.0 / kSpan)
    return kHeight * t * t;
  if (t < 2.0 / kSpan) {
    // Recentres t on the lowest point of the arc. At t = 2/2.75 the offset is 0.5/2.75, which adds
    // 0.25 to 0.75 and meets the next arc at 1.
    t -= 1.5 / kSpan;
    return kHeight * t * t + 0.75;
  }
  if (t < 2.5 / kSpan) {
    t -= 2.25 / kSpan;
    return kHeight * t * t + 0.9375;
  }
  t -= 2.625 / kSpan;
  return kHeight * t * t + 0.984375;
}

// The in-out form of a power curve: the in curve on the first half, mirrored on the second.
double InOutPower(double t, int power) {
  // The factor makes both halves meet at 0.5: for power 2, t = 0.5 gives 2 * 0.25 here and 1 - 1/2
  // below.
  if (t < 0.5)
    return std::pow(2.0, power - 1) * std::pow(t, power);
  return 1.0 - std::pow(-2.0 * t + 2.0, power) / 2.0;
}

// Expects t from 0 to 1; beyond that the circ cases can take the root of a negative number. Back
// and elastic results leave the 0 to 1 range on the way, so callers must not assume bounded
// output.
double Curve(Ease ease, double t) {
  switch (ease) {
    case Ease::kLinear:
      return t;
    case Ease::kInSine:
      return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::kOutSine:
      return std::sin(t * kPi / 2.0);
    case Ease::kInOutSine:
      return (1.0 - std::cos(kPi * t)) / 2.0;
    case Ease::kInQuad:
      return t * t;
    case Ease::kOutQuad:
      return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::kInOutQuad:
      return InOutPower(t, 2);
    case Ease::kInCubic:
      return t * t * t;
    case Ease::kOutCubic:
      return 1.0 - std::pow(1.0 - t, 3);
    case Ease::kInOutCubic:
      return InOutPower(t, 3);
    case Ease::kInQuart:
      return std::pow(t, 4);
    case Ease::kOutQuart:
      return 1.0 - std::pow(1.0 - t, 4);
    case Ease::kInOutQuart:
      return InOutPower(t, 4);
    case Ease::kInQuint:
      return std::pow(t, 5);
    case Ease::kOutQuint:
      return 1.0 - std::pow(1.0 - t, 5);
    case Ease::kInOutQuint:
      return InOutPower(t, 5);
    case Ease::kInExpo:
      // At t = 0 this gives 2^-10, about 0.001, and not exactly 0; OutExpo likewise ends just
      // short of 1.
      return std::pow(2.0, 10.0 * t - 10.0);
    case Ease::kOutExpo:
      return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::kInOutExpo:
      return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                     : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::kInCirc:
      return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::kOutCirc:
      return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::kInOutCirc:
      return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                     : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
    case Ease::kInBack:
      return (kBackOvershoot + 1.0) * t * t * t - kBackOvershoot * t * t;
    case Ease::kOutBack: {
      // u runs from -1 to 0, which mirrors the in curve so that the overshoot comes past the end.
      const double u = t - 1.0;
      return 1.0 + (kBackOvershoot + 1.0) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::kInOutBack: {
      constexpr double c = kBackOvershootInOut;
      if (t < 0.5)
        return (4.0 * t * t * ((c + 1.0) * 2.0 * t - c)) / 2.0;
      const double u = 2.0 * t - 2.0;
      return (u * u * ((c + 1.0) * u + c) + 2.0) / 2.0;
    }
    case Ease::kInElastic:
      // The phase offset of 10.75 puts the sine at -1 when t = 1, so the result lands on 1.
      return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * kElasticWave);
    case Ease::kOutElastic:
      return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * kElasticWave) + 1.0;
    case Ease::kInOutElastic: {
      // At t = 0.5 the wave is -1, and both branches give 0.5, so the halves join without a jump.
      const double wave = std::sin((20.0 * t - 11.125) * kElasticWaveInOut);
      return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * wave) / 2.0
                     : (std::pow(2.0, -20.0 * t + 10.0) * wave) / 2.0 + 1.0;
    }
    case Ease::kInBounce:
      // The in form is the out form reversed in time and value.
      return 1.0 - OutBounce(1.0 - t);
    case Ease::kOutBounce:
      return OutBounce(t);
    case Ease::kInOutBounce:
      // Each half runs a full bounce at double speed and half height: t = 0.25 uses
      // OutBounce(0.5), 0.765625, and gives about 0.117.
      return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0
                     : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
  }
  // Reached only for a value that matches no case, which is then treated as linear.
  return t;
}

char Lower(char c) {
  // Folds ASCII letters only, so the result does not depend on the locale.
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsWordSeparator(char c) {
  return c == '-' || c == '_' || c == ' ';
}

}  // namespace

float detail::EvaluateInside(Ease ease, float t) {
  return static_cast<float>(Curve(ease, t));
}

std::string_view EaseName(Ease ease) {
  const auto index = static_cast<int>(ease);
  // An Ease cast from an arbitrary integer may lie outside the table, so the index is checked
  // before use and yields an empty name.
  return index >= 0 && index < kEaseCount ? kNames[index] : std::string_view();
}

std::optional<Ease> EaseFromName(std::string_view name) {
  // The name folded to lower case without separators; no known name is longer than this.
  std::array<char, 16> folded{};
  std::size_t length = 0;
  for (const char c : name) {
    // Separators are dropped wherever they occur, so "in-out_sine" matches "InOutSine".
    if (IsWordSeparator(c))
      continue;
    // Checked before the write, so a seventeenth letter ends the search instead of overrunning the
    // buffer.
    if (length == folded.size())
      return std::nullopt;
    folded[length++] = Lower(c);
  }
  for (int i = 0; i < kEaseCount; ++i) {
    const std::string_view known = kNames[i];
    // Whole names must match: "In" does not find "InSine", and an empty name finds nothing.
    if (known.size() != length)
      continue;
    bool same = true;
    for (std::size_t k = 0; k < length && same; ++k)
      same = Lower(known[k]) == folded[k];
    if (same)
      return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace tween
