// Tests for the easing curves and their names.
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tween {
namespace {

// Checks Evaluate and the name lookup over the easing curves. One group of tests walks every index
// below kEaseCount through EaseAt, so it relies on the enum values running from 0 without gaps.
// The others use tables: fixed reference points, the symmetry that ties the in, out and in-out
// forms together, and spellings that must or must not be read as a name.
Ease EaseAt(int index) {
  return static_cast<Ease>(index);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease ease = EaseAt(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    // Exact equality, not a tolerance: a curve that ended a rounding error away from 1 would leave
    // a tween slightly off its target.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    // Out-of-range and broken progress clamps rather than extrapolating.
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    // Every ordered comparison with NaN is false, so a plain min/max clamp can let it through; it
    // has to come out as 0.
    EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
  }
}

struct Sample {
  Ease ease;
  float t;
  float expected;
};

// Reference values worked out from the textbook curves.
TEST(EaseTest, CurvesMatchReferenceValues) {
  // Some expected values lie outside 0 to 1, such as InBack at 0.3 and InOutBack at 0.8, so only
  // the progress may be clamped, not the result. The OutBounce rows touch all four arcs of the
  // bounce, which meet at 4/11, 8/11 and 10/11; at 0.2 the first arc gives 7.5625 * 0.04 = 0.3025.
  const Sample samples[] = {
      {Ease::kLinear, 0.30f, 0.3000000f},       {Ease::kInQuad, 0.30f, 0.0900000f},
      {Ease::kOutQuad, 0.50f, 0.7500000f},      {Ease::kInOutQuad, 0.25f, 0.1250000f},
      {Ease::kInOutQuad, 0.75f, 0.8750000f},    {Ease::kInSine, 0.30f, 0.1089935f},
      {Ease::kInOutSine, 0.70f, 0.7938926f},    {Ease::kInCubic, 0.30f, 0.0270000f},
      {Ease::kInOutCubic, 0.70f, 0.8920000f},   {Ease::kInQuart, 0.30f, 0.0081000f},
      {Ease::kInQuint, 0.30f, 0.0024300f},      {Ease::kInOutQuint, 0.20f, 0.0051200f},
      {Ease::kInExpo, 0.30f, 0.0078125f},       {Ease::kInOutExpo, 0.70f, 0.9687500f},
      {Ease::kInCirc, 0.30f, 0.0460608f},       {Ease::kInOutCirc, 0.70f, 0.9000000f},
      {Ease::kInBack, 0.30f, -0.0801995f},      {Ease::kInOutBack, 0.30f, -0.0788335f},
      {Ease::kInOutBack, 0.80f, 1.0925557f},    {Ease::kInElastic, 0.70f, 0.1250000f},
      {Ease::kInOutElastic, 0.30f, 0.0239389f}, {Ease::kInOutElastic, 0.80f, 1.0039062f},
      {Ease::kOutBounce, 0.20f, 0.3025000f},    {Ease::kOutBounce, 0.35f, 0.9264062f},
      {Ease::kOutBounce, 0.90f, 0.9881250f},    {Ease::kOutBounce, 0.50f, 0.7656250f},
      {Ease::kOutBounce, 0.80f, 0.9400000f},    {Ease::kOutBounce, 0.95f, 0.9845312f},
      {Ease::kInOutBounce, 0.30f, 0.0450000f},
  };
  for (const Sample& s : samples) {
    EXPECT_NEAR(Evaluate(s.ease, s.t), s.expected, 1e-6f) << EaseName(s.ease) << " at " << s.t;
  }
}

struct Family {
  Ease in;
  Ease out;
  Ease in_out;
  // Whether the in-out curve is the in curve squeezed into each half; Back and Elastic use
  // their own constants for the in-out form.
  bool halves_of_in;
};

// Out is In mirrored through the middle, and In-Out joins In and Out at one half.
TEST(EaseTest, FamiliesAreMirrorImagesOfTheirInCurve) {
  const Family families[] = {
      {Ease::kInSine, Ease::kOutSine, Ease::kInOutSine, true},
      {Ease::kInQuad, Ease::kOutQuad, Ease::kInOutQuad, true},
      {Ease::kInCubic, Ease::kOutCubic, Ease::kInOutCubic, true},
      {Ease::kInQuart, Ease::kOutQuart, Ease::kInOutQuart, true},
      {Ease::kInQuint, Ease::kOutQuint, Ease::kInOutQuint, true},
      {Ease::kInExpo, Ease::kOutExpo, Ease::kInOutExpo, true},
      {Ease::kInCirc, Ease::kOutCirc, Ease::kInOutCirc, true},
      {Ease::kInBack, Ease::kOutBack, Ease::kInOutBack, false},
      {Ease::kInElastic, Ease::kOutElastic, Ease::kInOutElastic, false},
      {Ease::kInBounce, Ease::kOutBounce, Ease::kInOutBounce, true},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(std::string(EaseName(f.in)));
    // Holds for Back and Elastic too, although their halves are not checked against the in curve
    // below.
    EXPECT_NEAR(Evaluate(f.in_out, 0.5f), 0.5f, 1e-6f);
    // Steps through 0.05 to 0.95; the two ends are left to the exact test above.
    for (int i = 1; i < 20; ++i) {
      const float t = float(i) / 20.0f;
      // For InQuad at t = 0.25 the mirror is 1 - 0.75 * 0.75 = 0.4375, which OutQuad must return.
      EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-5f) << t;
      if (!f.halves_of_in)
        continue;
      // The first half runs the in curve at double speed and half height, the second is its
      // mirror. With InQuad, t = 0.3 gives 0.36 / 2 = 0.18 and t = 0.7 gives 1 - 0.18 = 0.82.
      const float expected = t < 0.5f ? Evaluate(f.in, 2.0f * t) / 2.0f
                                      : 1.0f - Evaluate(f.in, 2.0f - 2.0f * t) / 2.0f;
      EXPECT_NEAR(Evaluate(f.in_out, t), expected, 1e-5f) << t;
    }
  }
}

TEST(EaseTest, NamesRoundTrip) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease ease = EaseAt(i);
    ASSERT_FALSE(EaseName(ease).empty()) << i;
    // This also catches two curves sharing a name, as one of them would then read back as the
    // other.
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
  }
  EXPECT_EQ(EaseName(Ease::kOutQuad), "OutQuad");
  EXPECT_EQ(EaseName(Ease::kInOutElastic), "InOutElastic");
}

TEST(EaseTest, NamesAreReadInAnyCaseWithOrWithoutSeparators) {
  // Case, spaces, hyphens and underscores are ignored, but a dot is not. What remains must be a
  // whole name: a missing prefix, extra letters or a valid name followed by more text gives
  // nullopt, as does input with nothing but separators.
  const std::pair<std::string_view, std::optional<Ease>> cases[] = {
      {"linear", Ease::kLinear},
      {"LINEAR", Ease::kLinear},
      {"outquad", Ease::kOutQuad},
      {"in-sine", Ease::kInSine},
      {"in_sine", Ease::kInSine},
      {"In Sine", Ease::kInSine},
      {"in-out-bounce", Ease::kInOutBounce},
      {"IN_OUT_ELASTIC", Ease::kInOutElastic},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"Quad", std::nullopt},
      {"OutQuadratic", std::nullopt},
      {"InOutElasticInOutElastic", std::nullopt},
      {"Out.Quad", std::nullopt},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(EaseFromName(name), expected) << name;
}

}  // namespace
}  // namespace tween
