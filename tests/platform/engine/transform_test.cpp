// Rect layout, world positions in screen pixels, the canvas scale factor and re-parenting.
#include <gtest/gtest.h>

#include "platform/engine/ui/canvas.h"
#include "platform/testing/harness.h"

namespace engine::testing {
namespace {

// Checks where rects and plain transforms end up on screen. The tests build objects in a harness
// of a given window size, set local values, and compare the resulting sizes, scale factors and
// world positions with numbers worked out by hand. Canvas sizes are in reference units, while
// world positions are in screen pixels, so the scale factor links the two. Float results go
// through a tolerance of 1e-3 here, because rotation and division leave small rounding errors.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

// One layout and its outcome. The anchors are fractions of the parent's rect, the offsets and
// expected_size are in canvas units, and expected_world is where the pivot, not the corner or
// centre, lands in screen pixels.
struct LayoutCase {
  const char* name;
  int screen_w, screen_h;
  Vec2 anchor_min, anchor_max, pivot, anchored, size_delta;
  Vec2 expected_size;
  Vec3 expected_world;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesTheRectInScreenPixels) {
  const LayoutCase& c = GetParam();
  Harness h({.screenWidth = c.screen_w, .screenHeight = c.screen_h});
  GameObject& canvas = h.CreateCanvas();
  Transform& t = canvas.AddChild("node").transform();
  t.SetAnchors(c.anchor_min, c.anchor_max);
  t.SetPivot(c.pivot);
  t.SetSizeDelta(c.size_delta);
  t.SetAnchoredPosition(c.anchored);
  // The size stays in canvas units whatever the window: the half-size case expects 50 x 50 here,
  // although its position below is halved.
  EXPECT_NEAR(t.size().x, c.expected_size.x, 1e-3);
  EXPECT_NEAR(t.size().y, c.expected_size.y, 1e-3);
  ExpectNear(t.position(), c.expected_world);
}

// In the half-size case the scale is 540 / 1080 = 0.5, so an offset of (100, 200) lands at pixel
// (50, 100). In the top bar the anchors span the full width but have no height between them, so a
// size delta of (0, 200) gives 1080 + 0 by 0 + 200, and the pivot at the top edge puts the
// position at y = 1920.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest,
                         ::testing::Values(LayoutCase{"CentreOfReference",
                                                      1080,
                                                      1920,
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {100, 100},
                                                      {100, 100},
                                                      {540, 960, 0}},
                                           LayoutCase{"StretchedFullScreen",
                                                      1080,
                                                      1920,
                                                      {0, 0},
                                                      {1, 1},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {0, 0},
                                                      {1080, 1920},
                                                      {540, 960, 0}},
                                           LayoutCase{"TopBarPivotTop",
                                                      1080,
                                                      1920,
                                                      {0, 1},
                                                      {1, 1},
                                                      {.5f, 1},
                                                      {0, 0},
                                                      {0, 200},
                                                      {1080, 200},
                                                      {540, 1920, 0}},
                                           LayoutCase{"BottomLeftCornerWithOffset",
                                                      1080,
                                                      1920,
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {10, 20},
                                                      {50, 50},
                                                      {50, 50},
                                                      {10, 20, 0}},
                                           LayoutCase{"HalfSizeWindowScalesPixels",
                                                      540,
                                                      960,
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {100, 200},
                                                      {50, 50},
                                                      {50, 50},
                                                      {50, 100, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST(TransformTest, CanvasScaleFactorFollowsTheScreenWidth) {
  Harness h({.screenWidth = 540, .screenHeight = 1200});
  GameObject& canvas = h.CreateCanvas();
  const Canvas& c = *canvas.GetComponent<Canvas>();
  // 540 / 1080 gives 0.5, and the canvas height is then 1200 / 0.5 = 2400 units. Both hold before
  // Start, so the canvas is already fitted when it is created.
  EXPECT_FLOAT_EQ(c.scaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(canvas.transform().size().y, 2400.0f);
  h.Start();
  h.engine().screen().SetSize(1080, 1920);
  // The new screen size is given a frame to reach the canvas; the factor then becomes 1080 / 1080
  // = 1.
  h.Step();
  EXPECT_FLOAT_EQ(c.scaleFactor(), 1.0f);
}

// An expanding canvas keeps the whole 1080 x 1920 reference on screen: it takes the smaller
// of the two ratios, so a wide screen shows more at the sides and a tall one more above.
TEST(TransformTest, AnExpandingCanvasHoldsTheWholeReferenceAtAnyShape) {
  struct Case {
    int width, height;
    float scale;
    Vec2 size;
  };
  // At 1920 x 1080 the ratios are 1920 / 1080 = 1.78 and 1080 / 1920 = 0.5625. The smaller wins,
  // so the canvas is 1920 / 0.5625 = 3413.333 wide and 1920 high. At 1080 x 2520 the width ratio
  // of 1 wins, and the spare height stays in the canvas as 2520 units.
  for (const Case& c :
       {Case{1920, 1080, 0.5625f, {3413.333f, 1920}},
        Case{1536, 2048, 2048.0f / 1920.0f, {1440, 1920}}, Case{1080, 2520, 1.0f, {1080, 2520}}}) {
    Harness h({.screenWidth = c.width, .screenHeight = c.height});
    GameObject& canvas = h.CreateCanvas();
    Canvas& fit = *canvas.GetComponent<Canvas>();
    fit.expand = true;
    // The flag changes after the canvas was created, so the fit is run again by hand instead of
    // waiting for a frame.
    fit.Fit(h.engine().screen());
    EXPECT_NEAR(fit.scaleFactor(), c.scale, 1e-4) << c.width << "x" << c.height;
    EXPECT_NEAR(canvas.transform().size().x, c.size.x, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(canvas.transform().size().y, c.size.y, 0.01f) << c.width << "x" << c.height;
  }
}

TEST(TransformTest, WorldPositionFollowsRotatedAndScaledParents) {
  Harness h;
  GameObject& parent = h.CreateObject("parent");
  parent.transform().SetHasRect(false);
  parent.transform().SetLocalPosition({100, 100, 0});
  parent.transform().SetLocalEulerAngles({0, 0, 90});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = parent.AddChild("child");
  child.transform().SetLocalPosition({10, 0, 0});
  // Scale, then rotation, then translation: (10, 0) becomes (20, 0), turns by 90 degrees to (0,
  // 20), and moves by (100, 100) to (100, 120). The up vector turns with the parent but keeps
  // length 1, so the scale of 2 must not show in it.
  ExpectNear(child.transform().position(), {100, 120, 0});
  ExpectNear(child.transform().up(), {-1, 0, 0});

  // Setting a world position has to undo the parent's transform: (50, 50) lies (-50, -50) from the
  // parent, which is (-25, 25) once turned back and halved. That local value is what stays when
  // the parent moves to the origin below.
  child.transform().SetPosition({50, 50, 0});
  ExpectNear(child.transform().position(), {50, 50, 0});
  parent.transform().SetLocalPosition({0, 0, 0});
  // The cached world matrix follows the parent.
  ExpectNear(child.transform().position(), {-50, -50, 0});
}

TEST(TransformTest, ReparentingKeepsLocalValuesOrTheWorldPosition) {
  Harness h;
  GameObject& canvas = h.CreateCanvas();
  GameObject& holder = canvas.AddChild("holder");
  holder.transform().SetAnchoredPosition({100, 0});
  GameObject& ant = h.CreateObject("ant");
  ant.transform().SetLocalPosition({10, 10, 0});
  h.Start();
  // By default the local values are kept, so the ant jumps with its new parent. The holder sits at
  // 540 + 100, 960, and the ant's own (10, 10) on top gives (650, 970).
  ant.SetParent(&holder);
  ExpectNear(ant.transform().localPosition(), {10, 10, 0});
  ExpectNear(ant.transform().position(), {650, 970, 0});
  // With the second argument true the world position is kept, so the local values must take up the
  // holder's offset of 100 that the ant would otherwise lose.
  ant.SetParent(&canvas, true);
  ExpectNear(ant.transform().position(), {650, 970, 0});
}

}  // namespace
}  // namespace engine::testing
