// Fitting a rect to the screen's safe area.
#include <gtest/gtest.h>

#include "game/shell/safe_area.h"
#include "platform/engine/core/game_object.h"
#include "platform/testing/harness.h"

namespace {

using engine::GameObject;
using engine::ScreenRect;
using engine::Vec2;
using engine::testing::Harness;

// Checks that a SafeArea component turns the screen's safe area, given in pixels, into the anchors
// of its rect. Each edge is divided by the screen's width or height, with y counted from the
// bottom. The fit is made when the component is activated, so the area is set before the start in
// the table's cases, and the refit test has to switch the rect off and on.
struct AreaCase {
  const char* name;
  int width, height;
  ScreenRect safe;
  Vec2 min, max;
};

class SafeAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(SafeAreaTest, AnchorsSpanTheSafeAreaSoAZeroOffsetRectCoversIt) {
  const AreaCase& c = GetParam();
  Harness h({.screenWidth = c.width, .screenHeight = c.height});
  h.engine().screen().SetSafeArea(c.safe);
  GameObject& canvas = h.CreateCanvas();
  GameObject& rect = canvas.AddChild("safe");
  // With no size delta the rect is exactly as large as the span of its anchors, so its size can be
  // compared with the area.
  rect.transform().SetSizeDelta({0, 0});
  rect.AddComponent<SafeArea>();
  h.Start();

  EXPECT_FLOAT_EQ(rect.transform().anchorMin().x, c.min.x);
  EXPECT_FLOAT_EQ(rect.transform().anchorMin().y, c.min.y);
  EXPECT_FLOAT_EQ(rect.transform().anchorMax().x, c.max.x);
  EXPECT_FLOAT_EQ(rect.transform().anchorMax().y, c.max.y);
  // The canvas is at scale 1 on these screens, so canvas units are pixels.
  EXPECT_NEAR(rect.transform().width(), c.safe.width, 1e-3);
  EXPECT_NEAR(rect.transform().height(), c.safe.height, 1e-3);
}

// In "NotchAndSides" the right edge is 40 + 1000 = 1040 of 1080, and the top is 1850 of 1920.
INSTANTIATE_TEST_SUITE_P(
    SafeArea, SafeAreaTest,
    ::testing::Values(
        AreaCase{"WholeScreen", 1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
        AreaCase{"BarAtTheBottom", 1080, 1920, {0, 80, 1080, 1840}, {0, 80.0f / 1920.0f}, {1, 1}},
        AreaCase{"NotchAndSides",
                 1080,
                 1920,
                 {40, 0, 1000, 1850},
                 {40.0f / 1080.0f, 0},
                 {1040.0f / 1080.0f, 1850.0f / 1920.0f}}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return info.param.name; });

TEST(SafeAreaRefitTest, FollowsTheSafeAreaOnlyWhenActivatedAgainAndKeepsTheOffsets) {
  Harness h;
  GameObject& rect = h.CreateCanvas().AddChild("safe");
  // Offsets other than zero would show a refit that resets them.
  rect.transform().SetSizeDelta({-20, -30});
  rect.transform().SetAnchoredPosition({5, 6});
  rect.AddComponent<SafeArea>();
  h.Start();
  h.engine().screen().SetSafeArea({0, 80, 1080, 1840});
  h.Step();
  EXPECT_EQ(rect.transform().anchorMin(), (Vec2{0, 0})) << "not followed while active";

  // The refit happens within the activation; no step is needed before the checks.
  rect.SetActive(false);
  rect.SetActive(true);
  EXPECT_FLOAT_EQ(rect.transform().anchorMin().y, 80.0f / 1920.0f);
  EXPECT_EQ(rect.transform().sizeDelta(), (Vec2{-20, -30}));
  EXPECT_EQ(rect.transform().anchoredPosition(), (Vec2{5, 6}));
}

}  // namespace
