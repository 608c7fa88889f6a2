// Laying out the top bar from the canvas width.
#include <gtest/gtest.h>

#include <memory>

#include "game/shell/panel_controller.h"
#include "game/shell/up_part.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/testing/harness.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::testing::Harness;

struct BarCase {
  const char* name;
  int screen_width;
  float match_width_or_height;  // 1 keeps the canvas at the screen's height
  bool with_controller;
  // Expected: each half's size, the pause button's side, the left half's local x and the
  // width the three fill.
  Vec2 half;
  float pause_side;
  float left_x;
  float bar_width;
};

class UpPartTest : public ::testing::TestWithParam<BarCase> {};

// The left half's picture is 400 x 100 and the pause button starts 100 wide, so the first fit
// makes the halves 122.5 high; the button takes that side, and the halves are fitted again.
TEST_P(UpPartTest, HalvesAndSquarePauseButtonFillTheCanvasWidth) {
  const BarCase& c = GetParam();
  Harness h({.screenWidth = c.screen_width});
  GameObject& canvas = h.CreateCanvas();
  auto* scaler = canvas.GetComponent<engine::Canvas>();
  scaler->matchWidthOrHeight = c.match_width_or_height;
  scaler->Fit(h.engine().screen());
  if (c.with_controller)
    canvas.AddComponent<Korvel::PanelController>().canvas = canvas.ref();

  GameObject& bar = canvas.AddChild("UpPart");
  const auto image = [&](const char* name) -> engine::Image& {
    GameObject& o = bar.AddChild(name);
    o.transform().SetLocalPosition({7, 33, 5});
    return o.AddComponent<engine::Image>();
  };
  engine::Image& left = image("scoreLeft");
  engine::Image& pause = image("buttonPause");
  engine::Image& right = image("scoreRight");
  left.sprite = std::make_shared<engine::Sprite>(engine::Sprite{"score", {400, 100}});
  auto& part = bar.AddComponent<UpPart>();
  part.scoreLeft = engine::MakeRef(left);
  part.buttonPause = engine::MakeRef(pause);
  part.scoreRight = engine::MakeRef(right);
  h.Start();
  h.Step();

  EXPECT_NEAR(left.transform().width(), c.half.x, 1e-3);
  EXPECT_NEAR(left.transform().height(), c.half.y, 1e-3);
  EXPECT_EQ(right.transform().size(), left.transform().size());
  EXPECT_NEAR(pause.transform().width(), c.pause_side, 1e-3);
  EXPECT_NEAR(pause.transform().height(), c.pause_side, 1e-3);
  EXPECT_NEAR(2 * left.transform().width() + pause.transform().width(), c.bar_width, 1e-3);

  const engine::Vec3 l = left.transform().localPosition();
  const engine::Vec3 r = right.transform().localPosition();
  EXPECT_NEAR(l.x, c.left_x, 1e-3);
  EXPECT_NEAR(r.x, -c.left_x, 1e-3);
  EXPECT_EQ(l.y, 33.0f);
  EXPECT_EQ(r.y, 33.0f);
  EXPECT_EQ(l.z, 0.0f);
  EXPECT_EQ(r.z, 0.0f);
}

// A 1440-wide screen keeping the 1920 height has a 1440-unit canvas, but the bar stops at 1200
// units, centred: the inset grows from 50 to 1200 / 1080 x 50.
INSTANTIATE_TEST_SUITE_P(
    UpPart, UpPartTest,
    ::testing::Values(
        BarCase{"Reference", 1080, 0, true, {478.75f, 119.6875f}, 122.5f, -11.25f, 1080},
        BarCase{"Wide",
                1440,
                1,
                true,
                {531.25f, 132.8125f},
                137.5f,
                1200.0f / 1080.0f * 50.0f - 68.75f,
                1200},
        BarCase{"NoController", 1080, 0, false, {478.75f, 119.6875f}, 122.5f, -11.25f, 1080}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return info.param.name; });

}  // namespace
