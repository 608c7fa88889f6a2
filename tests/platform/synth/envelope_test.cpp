// Tests the envelope's rise, decay, release from any level, and exact silence at its end.
#include "platform/synth/envelope_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/synth/sine_steps.h"

namespace synth {
namespace {

constexpr int kRate = 1000;  // one sample per millisecond keeps the numbers readable

TEST(EnvelopeTest, AdsrRisesDecaysHoldsAndReleasesToSilence) {
  const EnvelopeShape env({.attack = 0.01, .decay = 0.02, .sustain = 0.5, .release = 0.04}, 100,
                          kRate);
  EXPECT_EQ(env.length(), 140);
  EXPECT_EQ(env.LevelAt(0), 0);
  EXPECT_DOUBLE_EQ(env.LevelAt(5), 0.5);
  EXPECT_DOUBLE_EQ(env.LevelAt(10), 1);
  EXPECT_DOUBLE_EQ(env.LevelAt(30), 0.5);
  EXPECT_DOUBLE_EQ(env.LevelAt(99), 0.5);
  EXPECT_DOUBLE_EQ(env.LevelAt(100), 0.5);
  EXPECT_LT(env.LevelAt(120), 0.1);  // the release falls fast, then settles
  EXPECT_GT(env.LevelAt(139), 0);
  EXPECT_EQ(env.LevelAt(140), 0);
  EXPECT_EQ(env.LevelAt(-1), 0);
  for (int n = 11; n < 140; ++n)
    EXPECT_LE(env.LevelAt(n), env.LevelAt(n - 1)) << n;
}

TEST(EnvelopeTest, ReleaseStartsFromTheLevelReachedWhenLetGo) {
  const EnvelopeShape early({.attack = 0.04, .decay = 0, .sustain = 1, .release = 0.01}, 10, kRate);
  EXPECT_DOUBLE_EQ(early.LevelAt(10), 0.25);  // a quarter of the way up
  EXPECT_LT(early.LevelAt(11), 0.25);
  EXPECT_EQ(early.length(), 20);

  const EnvelopeShape never_held({.attack = 0.01, .release = 0.01}, 0, kRate);
  for (int n = 0; n < never_held.length(); ++n)
    EXPECT_EQ(never_held.LevelAt(n), 0);
}

TEST(EnvelopeTest, PercussiveIgnoresTheNoteLength) {
  for (std::int64_t hold : {0, 5, 1000}) {
    const EnvelopeShape env({.percussive = true, .attack = 0.002, .decay = 0.05}, hold, kRate);
    EXPECT_EQ(env.length(), 52) << hold;
    EXPECT_DOUBLE_EQ(env.LevelAt(2), 1) << hold;
    EXPECT_GT(env.LevelAt(51), 0) << hold;
    EXPECT_EQ(env.LevelAt(52), 0) << hold;
  }
}

TEST(EnvelopeTest, InstantEdgesAreSoftenedAgainstClicks) {
  const EnvelopeShape env({.attack = 0, .decay = 0, .sustain = 1, .release = 0}, 100, 44100);
  EXPECT_LT(env.LevelAt(1), 0.1);     // half a millisecond to rise
  EXPECT_EQ(env.length(), 100 + 88);  // two milliseconds to fall
}

// The walker steps the falling curves by a ratio; over long stages (re-anchored every few
// thousand samples) it stays on LevelAt's values, through attack, decay, sustain and release.
TEST(EnvelopeTest, TheWalkerGivesLevelAtsLevelsInTurn) {
  const Envelope shapes[] = {{.attack = 0.01, .decay = 0.3, .sustain = 0.4, .release = 0.5},
                             {.percussive = true, .attack = 0.002, .decay = 0.4},
                             {.attack = 0.2, .decay = 0.5, .sustain = 0.5, .release = 0.2}};
  for (const Envelope& shape : shapes) {
    const EnvelopeShape env(shape, 44100 / 4, 44100);
    EnvelopeShape::Walker walker(env);
    for (std::int64_t n = 0; n < env.length() + 10; ++n)
      ASSERT_NEAR(walker.Next(), env.LevelAt(n), 1e-10) << n;
  }
}

// The rotated sine stays on std::sin for a steady step, over many anchors, and where the step
// changes every sample or now and then.
TEST(SineStepsTest, FollowsTheSineOfThePhase) {
  const auto steps_at = [](int n) {
    return n < 20000 ? 440.0 / 44100 : n < 21000 ? 0.001 * (n % 7) : 880.0 / 44100;
  };
  SineSteps sine;
  double phase = 0.25;
  for (int n = 0; n < 40000; ++n) {
    const double step = steps_at(n);
    ASSERT_NEAR(sine.Next(phase, step), std::sin(2 * std::numbers::pi * phase), 1e-11) << n;
    phase += step;
    phase -= std::floor(phase);
  }
}

}  // namespace
}  // namespace synth
