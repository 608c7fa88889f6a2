// Tests for what each kind of tween writes: the property, the path of rotations, which of
// several tweens wins, and the default ease.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/tween/tween_fixture.h"

namespace tween {
namespace {

using PropertyTest = TweenTest;

// Everything a tween could write on an object that has a fade group and a graphic.
struct Snapshot {
  // Position and angles differ on every axis, so a write to the wrong one shows. The test sets
  // these two on the object; scale, alpha and colour rely on a new object already having the
  // values given here, which the check at 0 frames confirms.
  engine::Vec3 position{10.0f, 20.0f, 30.0f};
  engine::Vec3 euler{5.0f, 10.0f, 15.0f};
  engine::Vec3 scale{1.0f, 1.0f, 1.0f};
  float alpha = 1.0f;
  engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

void ExpectNear(const Snapshot& actual, const Snapshot& expected) {
  const auto near3 = [](engine::Vec3 a, engine::Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
  };
  near3(actual.position, expected.position, "position");
  near3(actual.euler, expected.euler, "rotation");
  near3(actual.scale, expected.scale, "scale");
  // Alpha and colour run from 0 to 1 here, so they get a tighter tolerance than positions and
  // degrees.
  EXPECT_NEAR(actual.alpha, expected.alpha, 1e-6f) << "alpha";
  EXPECT_NEAR(actual.color.r, expected.color.r, 1e-6f) << "red";
  EXPECT_NEAR(actual.color.g, expected.color.g, 1e-6f) << "green";
  EXPECT_NEAR(actual.color.b, expected.color.b, 1e-6f) << "blue";
  EXPECT_NEAR(actual.color.a, expected.color.a, 1e-6f) << "colour alpha";
}

struct Subject {
  engine::GameObject& object;
  engine::FadeGroup& group;
  engine::Graphic& graphic;

  // Filled by position, so the order must follow Snapshot's fields. The position is the world one,
  // which equals the local one here because the subjects have no parent; that lets LocalMove be
  // checked through it.
  Snapshot Read() const {
    return {object.transform().position(), object.transform().localEulerAngles(),
            object.transform().localScale(), group.alpha, graphic.color};
  }
};

struct PropertyCase {
  std::string name;
  // Must start a tween of 1 s, since the test takes 60 frames as the whole way.
  std::function<Tween(TweenSystem&, Subject&)> start;
  // The snapshot at linear progress f, from the initial one.
  std::function<void(Snapshot&, float f)> expect;
};

// Each kind writes its own property, and nothing else, along the way and exactly at the end.
TEST_F(PropertyTest, EachKindWritesOnlyItsProperty) {
  using engine::Lerp;
  const Snapshot initial;
  const PropertyCase cases[] = {
      {"Move",
       [](TweenSystem& s, Subject& o) {
         return s.Move(o.object.transform(), {110.0f, 220.0f, 330.0f}, 1.0f);
       },
       [](Snapshot& e, float f) {
         e.position = Lerp(e.position, {110.0f, 220.0f, 330.0f}, f);
       }},
      {"MoveX",
       [](TweenSystem& s, Subject& o) { return s.MoveX(o.object.transform(), 110.0f, 1.0f); },
       [](Snapshot& e, float f) { e.position.x = Lerp(10.0f, 110.0f, f); }},
      {"MoveY",
       [](TweenSystem& s, Subject& o) { return s.MoveY(o.object.transform(), -80.0f, 1.0f); },
       [](Snapshot& e, float f) { e.position.y = Lerp(20.0f, -80.0f, f); }},
      {"MoveZ",
       [](TweenSystem& s, Subject& o) { return s.MoveZ(o.object.transform(), 0.0f, 1.0f); },
       [](Snapshot& e, float f) { e.position.z = Lerp(30.0f, 0.0f, f); }},
      {"LocalMove",
       [](TweenSystem& s, Subject& o) {
         return s.LocalMove(o.object.transform(), {0.0f, 0.0f, 0.0f}, 1.0f);
       },
       [](Snapshot& e, float f) {
         e.position = Lerp(e.position, {0.0f, 0.0f, 0.0f}, f);
       }},
      {"Rotate",
       [](TweenSystem& s, Subject& o) {
         // The turns are 30, 60 and 90 degrees, all under 180, so the short way is also the plain
         // interpolation expected below.
         return s.Rotate(o.object.transform(), {35.0f, 70.0f, 105.0f}, 1.0f);
       },
       [](Snapshot& e, float f) {
         e.euler = Lerp(e.euler, {35.0f, 70.0f, 105.0f}, f);
       }},
      {"Scale",
       [](TweenSystem& s, Subject& o) {
         return s.Scale(o.object.transform(), {2.0f, 3.0f, 0.0f}, 1.0f);
       },
       [](Snapshot& e, float f) {
         e.scale = Lerp(e.scale, {2.0f, 3.0f, 0.0f}, f);
       }},
      {"Fade", [](TweenSystem& s, Subject& o) { return s.Fade(o.group, 0.2f, 1.0f); },
       [](Snapshot& e, float f) { e.alpha = Lerp(1.0f, 0.2f, f); }},
      {"ColorTo",
       [](TweenSystem& s, Subject& o) {
         return s.ColorTo(o.graphic, {0.0f, 0.5f, 1.0f, 0.0f}, 1.0f);
       },
       [](Snapshot& e, float f) {
         e.color = Lerp(e.color, {0.0f, 0.5f, 1.0f, 0.0f}, f);
       }},
  };
  for (const PropertyCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& object = h.CreateObject(c.name);
    Subject subject{object, object.AddComponent<engine::FadeGroup>(),
                    object.AddComponent<engine::Graphic>()};
    object.transform().SetPosition(initial.position);
    object.transform().SetLocalEulerAngles(initial.euler);
    // The expected values are linear in f, so the default ease must be replaced.
    const Tween t = c.start(tweens(), subject).SetEase(Ease::kLinear);
    const int start = frame();
    // 0 checks that making a tween writes nothing, 59 that it has not arrived early, 60 the end
    // value. MoveX, for one, stands at 10 + 100 * 0.25 = 35 after 15 frames.
    for (const int frames : {0, 15, 30, 59, 60}) {
      StepTo(start + frames);
      SCOPED_TRACE(testing::Message() << frames << " frames in");
      // expect changes the snapshot in place, so it needs a fresh copy each time.
      Snapshot expected = initial;
      c.expect(expected, float(frames) / 60.0f);
      ExpectNear(subject.Read(), expected);
    }
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(PropertyTest, MoveIsInWorldSpaceAndLocalMoveInTheParentsSpace) {
  engine::GameObject& parent = h.CreateObject("parent");
  parent.transform().SetPosition({100.0f, 50.0f, 0.0f});
  parent.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  // Both children start at the parent's origin, local (0, 0, 0) and world (100, 50, 0), so halfway
  // the world move is at x = 150 and the local one at 5.
  engine::GameObject& world = h.CreateObject("world", &parent);
  engine::GameObject& local = h.CreateObject("local", &parent);
  tweens().Move(world.transform(), {200.0f, 150.0f, 0.0f}, 1.0f).SetEase(Ease::kLinear);
  tweens().LocalMove(local.transform(), {10.0f, 20.0f, 0.0f}, 1.0f).SetEase(Ease::kLinear);
  StepTo(30);
  EXPECT_NEAR(world.transform().position().x, 150.0f, 1e-3f);
  EXPECT_NEAR(world.transform().position().y, 100.0f, 1e-3f);
  EXPECT_NEAR(local.transform().localPosition().x, 5.0f, 1e-4f);
  EXPECT_NEAR(local.transform().localPosition().y, 10.0f, 1e-4f);
  // The same halfway point in world terms: the parent's 100 plus the local 5 times its scale of 2.
  EXPECT_NEAR(local.transform().position().x, 110.0f, 1e-3f);
  StepTo(60);
  EXPECT_NEAR(world.transform().position().x, 200.0f, 1e-3f);
  EXPECT_NEAR(world.transform().position().y, 150.0f, 1e-3f);
  EXPECT_EQ(local.transform().localPosition(), engine::Vec3(10.0f, 20.0f, 0.0f));
}

// MoveX and MoveY share a node with a frame hook that writes z: each writes only its own
// coordinate, reading the others as the rest left them.
TEST_F(PropertyTest, OneAxisMovesLeaveTheOtherCoordinatesToOthers) {
  engine::Transform& node = Node({0.0f, 0.0f, 0.0f});
  // Runs before the tween step and writes back the x and y the tweens left a frame ago, with z set
  // to the frame number. A tween that wrote a whole stored vector would set z back to 0.
  node.gameObject().AddComponent<FrameHook>().run = [&] {
    engine::Vec3 p = node.position();
    p.z = float(frame());
    node.SetPosition(p);
  };
  tweens().MoveX(node, 60.0f, 1.0f).SetEase(Ease::kLinear);
  tweens().MoveY(node, -30.0f, 0.5f).SetEase(Ease::kLinear);
  struct Row {
    int frame;
    engine::Vec3 expected;
  };
  // x gains 60 / 60 = 1 a frame; y loses 30 / 30 = 1 a frame and stays at -30 once its tween ends
  // at frame 30, while z follows the frame number.
  const Row rows[] = {
      {1, {1.0f, -1.0f, 1.0f}},     {15, {15.0f, -15.0f, 15.0f}}, {30, {30.0f, -30.0f, 30.0f}},
      {45, {45.0f, -30.0f, 45.0f}}, {60, {60.0f, -30.0f, 60.0f}},
  };
  for (const Row& row : rows) {
    StepTo(row.frame);
    EXPECT_NEAR(node.position().x, row.expected.x, 1e-3f) << row.frame;
    EXPECT_NEAR(node.position().y, row.expected.y, 1e-3f) << row.frame;
    EXPECT_EQ(node.position().z, row.expected.z) << row.frame;
  }
}

struct Rotation {
  engine::Vec3 from;
  engine::Vec3 to;
  RotateMode mode;
  // Angles are compared as they stand, not folded into one turn, so 360 and 0 are different
  // answers.
  engine::Vec3 halfway;
};

TEST_F(PropertyTest, RotationsTurnTheShortWayUnlessAskedToGoBeyond) {
  constexpr RotateMode kShort = RotateMode::kShortest;
  constexpr RotateMode kBeyond = RotateMode::kBeyond360;
  // On the short way 350 to 10 is +20, so halfway is 360; 0 to 1000 leaves 280 after two full
  // turns, which is -80 the short way, so halfway is -40. An exact half turn goes up, through 90.
  // With kBeyond the plain difference is used: 350 to 10 is -340, so halfway is 180.
  const Rotation rows[] = {
      {{0, 0, 0}, {0, 0, 90}, kShort, {0, 0, 45}},
      {{0, 0, 350}, {0, 0, 10}, kShort, {0, 0, 360}},  // through 360, not back through 180
      {{0, 0, 10}, {0, 0, 350}, kShort, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 270}, kShort, {0, 0, -45}},
      {{0, 0, 0}, {0, 0, 180}, kShort, {0, 0, 90}},
      {{0, 0, -170}, {0, 0, 170}, kShort, {0, 0, -180}},
      {{0, 0, 0}, {0, 0, 720}, kShort, {0, 0, 0}},  // already there
      {{0, 0, 0}, {0, 0, 1000}, kShort, {0, 0, -40}},
      {{0, 0, 0}, {0, 0, 720}, kBeyond, {0, 0, 360}},
      {{0, 0, 0}, {0, 0, -540}, kBeyond, {0, 0, -270}},
      {{0, 0, 350}, {0, 0, 10}, kBeyond, {0, 0, 180}},
      {{0, 350, 90}, {270, 10, 90}, kShort, {-45, 360, 90}},  // each angle on its own
  };
  for (const Rotation& row : rows) {
    SCOPED_TRACE(testing::Message() << "to z " << row.to.z << " mode " << int(row.mode));
    tweens().KillAll();
    engine::Transform& node = Node();
    node.SetLocalEulerAngles(row.from);
    tweens().Rotate(node, row.to, 1.0f, row.mode).SetEase(Ease::kLinear);
    const int start = frame();
    StepTo(start + 30);
    const engine::Vec3 halfway = node.localEulerAngles();
    EXPECT_NEAR(halfway.x, row.halfway.x, 1e-3f);
    EXPECT_NEAR(halfway.y, row.halfway.y, 1e-3f);
    EXPECT_NEAR(halfway.z, row.halfway.z, 1e-3f);
    StepTo(start + 60);
    // On the short way from 350 to 10 the running angle nears 370, yet the last write must be 10
    // itself.
    EXPECT_EQ(node.localEulerAngles(), row.to) << "the end angles are exactly the ones given";
  }
}

// Two moves on one node: each frame the newer one writes last, whichever finishes first.
TEST_F(PropertyTest, NewestTweenWritesLast) {
  for (const bool long_one_first : {true, false}) {
    SCOPED_TRACE(long_one_first ? "long one made first" : "short one made first");
    tweens().KillAll();
    engine::Transform& node = Node();
    const auto make_long = [&] { tweens().MoveX(node, 600.0f, 1.0f).SetEase(Ease::kLinear); };
    const auto make_short = [&] { tweens().MoveX(node, -100.0f, 0.5f).SetEase(Ease::kLinear); };
    if (long_one_first) {
      make_long();
      make_short();
    } else {
      make_short();
      make_long();
    }
    const int start = frame();
    // Whichever is made second starts from where the first one put the node on frame 1.
    const auto expected = [&](int f) {
      // Short one first: it puts the node at -100 / 30 = -3.33 on frame 1, and the long one starts
      // there. Being newer, the long one writes last on each frame, so the short one's values are
      // not seen.
      if (!long_one_first) {
        const float from = -100.0f / 30.0f;
        return from + (600.0f - from) * (float(f) / 60.0f);
      }
      // Long one first: it puts the node at 10 on frame 1, and the short one goes from there to
      // -100 by frame 30. Once that ends, the long one's own value is seen again: 10 * 31 = 310 on
      // the next frame.
      return f <= 30 ? 10.0f + (-110.0f) * (float(f) / 30.0f) : 10.0f * f;
    };
    for (const int f : {1, 10, 29, 30, 31, 60}) {
      StepTo(start + f);
      EXPECT_NEAR(node.position().x, expected(f), 1e-3f) << "frame " << f;
    }
  }
}

TEST_F(PropertyTest, DefaultEaseIsOutQuadAndChangesOnlyLaterTweens) {
  engine::Transform& before = Node();
  engine::Transform& after = Node();
  engine::Transform& named = Node();
  EXPECT_EQ(tweens().defaultEase(), Ease::kOutQuad);
  tweens().MoveX(before, 100.0f, 1.0f);
  // The default is taken when a tween is made, so the one above keeps out-quad. Halfway that gives
  // 1 - 0.25 = 0.75, in-quad 0.5 * 0.5 = 0.25, and linear, named outright, 0.5.
  tweens().SetDefaultEase(Ease::kInQuad);
  tweens().MoveX(after, 100.0f, 1.0f);
  tweens().MoveX(named, 100.0f, 1.0f).SetEase(Ease::kLinear);
  StepTo(30);
  EXPECT_NEAR(before.position().x, 75.0f, 1e-3f);
  EXPECT_NEAR(after.position().x, 25.0f, 1e-3f);
  EXPECT_NEAR(named.position().x, 50.0f, 1e-3f);
}

}  // namespace
}  // namespace tween
