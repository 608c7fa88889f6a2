// The demo panel: its keys, the still ant copies and the speed divisor it sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/menus/demo_panel.h"
#include "game/scene/front_panels.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/testing/harness.h"

namespace {

// Runs the demo panel alone on a bare canvas and checks it through key presses. The constructor
// fills an atlas with blank named sprites, builds the panel from it, then starts the scene and
// steps one frame; the atlas has to be in the assets before the build. Tests press a key for one
// frame, then read the animator's sequence and count the ant copies under the panel.
class DemoPanelTest : public ::testing::Test {
 protected:
  DemoPanelTest() {
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    for (const char* name :
         {"demo_idle_1", "demo_idle_2", "demo_walk_1", "demo_walk_2", "demo_walk_3", "demo_walk_4",
          "demo_dash_1", "demo_dash_2", "demo_dash_3"}) {
      auto sprite = std::make_shared<engine::Sprite>();
      sprite->name = name;
      sprite->nativeSize = {120, 160};
      atlas->Add(sprite);
    }
    assets.antAtlas = atlas;
    engine::GameObject& canvas = h.CreateCanvas();
    canvas.AddComponent<Korvel::PanelController>().canvas = canvas.ref();
    panel = &BuildDemoPanel(canvas, assets);
    h.Start();
    h.Step();
  }
  DemoPanel& Demo() { return *panel->GetComponent<DemoPanel>(); }
  std::string Playing() {
    // With no sequence playing this gives an empty string instead of following a null pointer.
    const auto& current = Demo().spriteAnimator->current();
    return current ? current->name : std::string();
  }
  int Copies() {
    // Copies are told apart from the panel's other children by their name alone.
    int n = 0;
    for (std::size_t i = 0; i < panel->childCount(); ++i)
      n += panel->child(i)->name() == "DemoAnt" ? 1 : 0;
    return n;
  }
  void Key(engine::Key key) {
    h.PressKey(key);
    h.Step();
  }

  engine::testing::Harness h;
  SceneAssets assets;
  engine::GameObject* panel = nullptr;
};

TEST_F(DemoPanelTest, OpensAtOnceWithTheSpeedDivisorAt100) {
  EXPECT_FLOAT_EQ(GlobalVariable::gameSpeedVariance, 100.0f);
  EXPECT_FALSE(Demo().BlackImage);
}

TEST_F(DemoPanelTest, KeysPlayTheirSequencesAndAMakesStillAntCopies) {
  struct Case {
    engine::Key key;
    const char* plays;
    int copies;
  };
  // The count is running: S and D leave it as it is, and A adds one even when Idle is already
  // playing, so it goes 1, 1, 1, 2, 3.
  const Case cases[] = {{engine::Key::kA, "Idle", 1},
                        {engine::Key::kS, "Walk", 1},
                        {engine::Key::kD, "Dash", 1},
                        {engine::Key::kA, "Idle", 2},
                        {engine::Key::kA, "Idle", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plays);
    Key(c.key);
    EXPECT_EQ(Playing(), c.plays);
    EXPECT_EQ(Copies(), c.copies);
  }
  EXPECT_EQ(Demo().spriteAnimator->currentFrame(), 0) << "A restarts Idle from its first frame";
  // A second is ample time for a walking ant to leave its starting height.
  h.StepSeconds(1.0);
  for (std::size_t i = 0; i < panel->childCount(); ++i) {
    engine::GameObject& child = *panel->child(i);
    if (child.name() == "DemoAnt") {
      EXPECT_FLOAT_EQ(child.transform().anchoredPosition().y, -400.0f) << "copies stand still";
    }
  }
}

}  // namespace
