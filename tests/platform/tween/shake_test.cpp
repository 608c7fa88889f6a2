// Tests for position shakes: the path's shape and randomness, and the shake tween on a node.
#include "platform/tween/shake_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tests/platform/tween/tween_fixture.h"

namespace tween {
namespace {

using engine::Vec3;

// The angle between two directions in degrees, worked in double so that nearly parallel
// directions still measure close to 0.
double DegreesBetween(Vec3 a, Vec3 b) {
  const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
  const double cross = std::hypot(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
  const double dot = ax * bx + ay * by + az * bz;
  // atan2 of the cross product's length and the dot product gives 0 to 180 degrees and stays
  // accurate near both ends, where acos of a normalized dot product loses precision.
  return std::atan2(cross, dot) * 180.0 / std::numbers::pi;
}

// The offset divided by the strength on each shaken axis: a unit vector at every shake point
// when nothing fades.
Vec3 Unscaled(Vec3 offset, Vec3 strength) {
  // An axis with no strength counts as 0 instead of dividing by zero, so it adds nothing to the
  // length.
  const auto over = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {over(offset.x, strength.x), over(offset.y, strength.y), over(offset.z, strength.z)};
}

// The offsets at the shake points, sampled only there.
std::vector<Vec3> Points(ShakePath& path, engine::Random& random) {
  std::vector<Vec3> points;
  // Leaves out both ends, where the shake is at rest: 10 legs give 9 points, at progress 0.1 to
  // 0.9. They must be visited in rising order, because the path draws its random directions as it
  // advances.
  for (int i = 1; i < path.legCount(); ++i) {
    points.push_back(path.OffsetAt(float(i) / float(path.legCount()), random));
  }
  return points;
}

TEST(ShakePathTest, VibratoIsShakePointsPerSecond) {
  struct Row {
    float duration;
    int vibrato;
    int legs;
  };
  // Duration times vibrato is rounded to the nearest whole leg, so 0.25 s at 10 is 2.5 and becomes
  // 3. A zero duration or a vibrato of zero or less still leaves one leg.
  const Row rows[] = {{1.0f, 10, 10}, {0.5f, 10, 5}, {0.25f, 10, 3}, {2.0f, 30, 60},
                      {0.0f, 10, 1},  {1.0f, 0, 1},  {1.0f, -5, 1}};
  for (const Row& row : rows) {
    ShakePath path;
    path.Begin({1.0f, 1.0f, 0.0f}, row.duration, row.vibrato, 90.0f, true);
    EXPECT_EQ(path.legCount(), row.legs) << row.duration << " s at " << row.vibrato;
  }
}

// On a single axis the shake swings to alternate sides, its reach falling linearly when fading.
TEST(ShakePathTest, OneAxisSwingsSideToSide) {
  for (const bool fade_out : {true, false}) {
    SCOPED_TRACE(fade_out ? "fading" : "steady");
    engine::Random random(3);
    ShakePath path;
    path.Begin({10.0f, 0.0f, 0.0f}, 1.0f, 10, 90.0f, fade_out);
    const std::vector<Vec3> points = Points(path, random);
    ASSERT_EQ(points.size(), 9u);
    for (std::size_t i = 0; i < points.size(); ++i) {
      // With 10 legs the fade takes a tenth of the strength at each point: the first reaches 9 and
      // the ninth reaches 1.
      const float reach = fade_out ? 10.0f - float(i + 1) : 10.0f;
      EXPECT_NEAR(std::abs(points[i].x), reach, 1e-4f) << i;
      EXPECT_EQ(points[i].y, 0.0f);
      EXPECT_EQ(points[i].z, 0.0f);
      if (i > 0) {
        EXPECT_NE(points[i].x > 0.0f, points[i - 1].x > 0.0f) << i;
      }
    }
    // The steady shake has to return to zero as well, though its last point is still at full
    // reach.
    EXPECT_EQ(path.OffsetAt(1.0f, random), Vec3());
  }
}

// Each new direction turns at most `randomness` degrees away from straight back, and uses
// that freedom; 0 swings exactly back and forth.
TEST(ShakePathTest, NewDirectionsTurnFromStraightBackByAtMostTheRandomness) {
  // Uneven strengths stretch the directions, so the angles only make sense after Unscaled has
  // divided the strength out again.
  const Vec3 strengths[] = {{3.0f, 5.0f, 0.0f}, {0.0f, 4.0f, 6.0f}, {2.0f, 3.0f, 4.0f}};
  for (const Vec3& strength : strengths) {
    for (const float randomness : {0.0f, 30.0f, 90.0f, 180.0f}) {
      SCOPED_TRACE(testing::Message() << "strength " << strength.x << "," << strength.y << ","
                                      << strength.z << " randomness " << randomness);
      engine::Random random(11);
      ShakePath path;
      // Five seconds at 10 points a second gives 50 legs and so 49 points, enough turns for the
      // widest one to come near the limit.
      path.Begin(strength, 5.0f, 10, randomness, false);
      const std::vector<Vec3> points = Points(path, random);
      float widest_turn = 0.0f;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3 direction = Unscaled(points[i], strength);
        ASSERT_NEAR(direction.Length(), 1.0f, 1e-4f) << i;
        if (i == 0)
          continue;
        const Vec3 back = Unscaled(points[i - 1], strength) * -1.0f;
        const auto turn = float(DegreesBetween(direction, back));
        EXPECT_LE(turn, randomness + 0.01f) << i;
        widest_turn = std::max(widest_turn, turn);
      }
      // Guards against a path that keeps turning too little: for 90 degrees, at least one turn
      // must reach 54. For 0 the check passes by itself and the upper bound does the work.
      EXPECT_GE(widest_turn, randomness * 0.6f);
    }
  }
}

TEST(ShakePathTest, DrawsFollowThePathNotTheFrameRate) {
  const Vec3 strength{4.0f, 4.0f, 0.0f};
  engine::Random by_point(5);
  engine::Random by_frame(5);
  ShakePath sampled_at_points;
  ShakePath sampled_each_frame;
  sampled_at_points.Begin(strength, 1.0f, 20, 90.0f, true);
  sampled_each_frame.Begin(strength, 1.0f, 20, 90.0f, true);
  const std::vector<Vec3> points = Points(sampled_at_points, by_point);
  ASSERT_EQ(points.size(), 19u);
  for (int frame = 1; frame <= 240; ++frame) {
    const Vec3 offset = sampled_each_frame.OffsetAt(float(frame) / 240.0f, by_frame);
    // With 20 legs over 240 frames a shake point falls on every 12th frame, so frame 12 matches
    // points[0]. Frame 240 is the end of the path and has no entry in points.
    if (frame % 12 != 0 || frame == 240)
      continue;
    EXPECT_NEAR(offset.x, points[frame / 12 - 1].x, 1e-4f) << frame;
    EXPECT_NEAR(offset.y, points[frame / 12 - 1].y, 1e-4f) << frame;
  }
  // The path sampled at points stopped at progress 0.95 while the other ran on to 1, so equal next
  // numbers also mean that the final stretch costs no extra draw.
  EXPECT_EQ(by_point.NextU32(), by_frame.NextU32()) << "one path drew more numbers";
}

TEST(ShakePathTest, ProgressGoingBackHoldsWithoutDrawing) {
  engine::Random random(9);
  ShakePath path;
  path.Begin({5.0f, 5.0f, 0.0f}, 1.0f, 10, 90.0f, false);
  const Vec3 point_5 = path.OffsetAt(0.5f, random);
  // Moves into the leg after point 5, which makes the path draw the next point. Going back to 0.25
  // then holds at the start of this leg instead of replaying an earlier one.
  path.OffsetAt(0.55f, random);
  // A copy of the generator keeps its state from before the backward call, so a draw made by that
  // call would put the two out of step.
  engine::Random untouched = random;
  EXPECT_EQ(path.OffsetAt(0.25f, random), point_5);
  EXPECT_EQ(random.NextU32(), untouched.NextU32());
}

using ShakeTest = TweenTest;

struct ShakeCase {
  const char* name;
  Vec3 strength;
  int vibrato;
  float randomness;
  bool snapping;
  bool fade_out;
};

// A 1 s shake after a 0.25 s delay, on a node moved during the delay: it shakes around where
// the node was when the delay ended, within the strength, and ends exactly there.
TEST_F(ShakeTest, ShakesAroundTheStartWithinTheStrengthAndEndsThere) {
  const ShakeCase cases[] = {
      {"default", {20.0f, 10.0f, 0.0f}, 10, 90.0f, false, true},
      {"steady", {20.0f, 10.0f, 0.0f}, 10, 90.0f, false, false},
      {"snapping", {20.5f, 7.0f, 0.0f}, 15, 45.0f, true, true},
      {"all axes", {5.0f, 5.0f, 5.0f}, 30, 180.0f, false, true},
      {"one axis", {0.0f, 12.0f, 0.0f}, 8, 0.0f, false, true},
  };
  // Fractional coordinates make snapping visible, and each is exact in a float, so the equality
  // checks on the resting position are fair.
  const Vec3 rest{300.25f, 400.5f, 7.75f};
  for (const ShakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Transform& node = Node({100.0f, 100.0f, 0.0f});
    Tween shake =
        tweens()
            .ShakePosition(node, 1.0f, c.strength, c.vibrato, c.randomness, c.snapping, c.fade_out)
            .SetDelay(0.25f)
            .SetEase(Ease::kLinear);
    // The 0.25 s delay is 15 frames at 60 frames a second. The node is moved 5 frames in, so a
    // tween that took its origin when it was created would shake around the wrong place.
    const int start = frame() + 15;
    StepTo(frame() + 5);
    node.SetPosition(rest);
    // Rounds in the same way as the path does, for a duration of 1 s; the reach bound below
    // depends on the two agreeing.
    const int legs = std::max(1, int(std::lround(c.vibrato * 1.0f)));
    int moved_frames = 0;
    // Stops one frame short of the end, so that the last step can be checked by itself.
    while (frame() < start + 59) {
      Step();
      if (frame() < start)
        continue;
      const Vec3 offset = node.position() - rest;
      // Rounding to whole units can push a position up to half a unit past the strength; otherwise
      // only float error is allowed for.
      const float slack = c.snapping ? 0.5f : 1e-3f;
      EXPECT_LE(std::abs(offset.x), c.strength.x + slack) << frame();
      EXPECT_LE(std::abs(offset.y), c.strength.y + slack) << frame();
      EXPECT_LE(std::abs(offset.z), c.strength.z + slack) << frame();
      // An axis without strength must keep its exact value even when snapping: z stays at 7.75 and
      // is not rounded to 8.
      if (c.strength.x == 0.0f) {
        EXPECT_EQ(node.position().x, rest.x);
      }
      if (c.strength.z == 0.0f) {
        EXPECT_EQ(node.position().z, rest.z);
      }
      if (c.snapping) {
        EXPECT_EQ(node.position().x, std::round(node.position().x)) << frame();
        EXPECT_EQ(node.position().y, std::round(node.position().y)) << frame();
      }
      if (c.fade_out && !c.snapping) {
        // Between two shake points the reach is at most that of the earlier one.
        const float t = float(frame() - start) / 60.0f;
        // With 10 legs, 25 frames after the start t is about 0.417, which is 4 whole legs, so the
        // reach is 1 - 4/10 = 0.6. This needs the linear ease set above, as another curve would
        // not keep progress equal to elapsed time.
        const float reach = 1.0f - std::floor(t * float(legs)) / float(legs);
        EXPECT_LE(Unscaled(offset, c.strength).Length(), reach + 1e-3f) << frame();
      }
      if (offset.Length() > 0.0f)
        ++moved_frames;
    }
    // The bounds above would also hold for a node that never moved, so most of the 60 frames must
    // show an offset.
    EXPECT_GT(moved_frames, 40);
    ASSERT_TRUE(shake.IsActive());
    Step();
    EXPECT_FALSE(shake.IsActive());
    // The end is the unrounded resting position, in the snapping case too.
    EXPECT_EQ(node.position(), rest);
  }
}

// Builds a new harness for each call, so no random draws carry over from one run to the next and
// only the seed can differ. Records the node's position on each of the 60 frames of a 1 s shake.
std::vector<Vec3> ShakeWithSeed(std::uint64_t seed) {
  engine::testing::HarnessOptions options;
  options.seed = seed;
  engine::testing::Harness h(options);
  engine::Transform& node = h.CreateObject("node").transform();
  h.Start();
  h.tweens().ShakePosition(node, 1.0f, {10.0f, 10.0f, 0.0f});
  std::vector<Vec3> path;
  for (int i = 0; i < 60; ++i) {
    h.Step();
    path.push_back(node.position());
  }
  return path;
}

TEST_F(ShakeTest, TheEnginesSeedDecidesThePath) {
  EXPECT_EQ(ShakeWithSeed(1), ShakeWithSeed(1));
  EXPECT_NE(ShakeWithSeed(1), ShakeWithSeed(2));
}

}  // namespace
}  // namespace tween
