// Keyboard focus: reading order, arrows, clicks by key, what cannot be reached, the ring, and
// the focus moving on when its screen goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/image.h"
#include "platform/testing/harness.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// A screen of five buttons laid out as
//          top
//   left   mid   right       (the row's centres differ a little)
//          low
// and a full-screen cover, off at first, that sits above them all.
class KeyboardFocusTest : public ::testing::Test {
 protected:
  KeyboardFocusTest() {
    canvas = &h.CreateCanvas();
    screen = &canvas->AddChild("screen");
    screen->transform().SetAnchors({0, 0}, {1, 1});
    screen->transform().SetSizeDelta({0, 0});
    MakeButton("low", {0, -500});
    MakeButton("right", {300, 10});
    MakeButton("mid", {0, 0});
    MakeButton("left", {-300, -20});
    MakeButton("top", {0, 500});
    cover = &canvas->AddChild("cover");
    cover->transform().SetAnchors({0, 0}, {1, 1});
    cover->transform().SetSizeDelta({0, 0});
    cover->AddComponent<Image>();
    cover->SetActive(false);
  }
  Button& MakeButton(const std::string& name, Vec2 at) {
    GameObject& o = screen->AddChild(name);
    o.transform().SetSizeDelta({200, 150});
    o.transform().SetAnchoredPosition(at);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  Button& Get(const std::string& name) { return *screen->FindChild(name)->GetComponent<Button>(); }
  void Key(engine::Key key) {
    h.PressKey(key);
    h.Step();
  }
  std::string Focused() {
    const Button* b = h.engine().focus().focused();
    return b != nullptr ? b->gameObject().name() : "none";
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (Button* b : KeyboardFocus::Reachable(h.scene()))
      names.push_back(b->gameObject().name());
    return names;
  }

  Harness h;
  GameObject* canvas;
  GameObject* screen;
  GameObject* cover;
  std::vector<std::string> clicks;
};

TEST_F(KeyboardFocusTest, TabWalksReadingOrderBothWaysAndArrowsGoToTheNearestOnTheirSide) {
  h.Start();
  h.Step();
  EXPECT_THAT(Names(), ElementsAre("top", "left", "mid", "right", "low"));
  EXPECT_EQ(Focused(), "none");
  struct Step {
    engine::Key key;
    const char* focused;
  };
  const Step steps[] = {
      {engine::Key::kTab, "top"},     {engine::Key::kTab, "left"},
      {engine::Key::kTab, "mid"},     {engine::Key::kBackTab, "left"},
      {engine::Key::kBackTab, "top"}, {engine::Key::kBackTab, "low"},  // wraps round
      {engine::Key::kTab, "top"},     {engine::Key::kDown, "mid"},
      {engine::Key::kRight, "right"}, {engine::Key::kRight, "right"},  // nothing further
      {engine::Key::kDown, "low"},    {engine::Key::kLeft, "left"},
      {engine::Key::kRight, "mid"},   {engine::Key::kUp, "top"},
  };
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Focused(), s.focused) << "after " << KeyName(s.key);
  }
  EXPECT_TRUE(clicks.empty());
}

TEST_F(KeyboardFocusTest, EnterAndSpaceClickTheFocusedButtonOnceItShows) {
  h.Start();
  h.Step();
  // With no ring on screen, the first press only shows where the focus is.
  Key(engine::Key::kEnter);
  EXPECT_EQ(Focused(), "top");
  EXPECT_TRUE(clicks.empty());
  Key(engine::Key::kEnter);
  Key(engine::Key::kTab);
  Key(engine::Key::kSpace);
  EXPECT_THAT(clicks, ElementsAre("top", "left"));
  // A pointer press hides the ring; the next Enter shows it again without a click.
  h.Tap({50, 50});
  EXPECT_FALSE(h.engine().focus().ringShown());
  Key(engine::Key::kEnter);
  EXPECT_THAT(clicks, ElementsAre("top", "left"));
  EXPECT_TRUE(h.engine().focus().ringShown());
}

TEST_F(KeyboardFocusTest, ButtonsThatCannotBeReachedAreSkippedAndABlockedOneDoesNotClick) {
  h.Start();
  screen->FindChild("right")->SetActive(false);
  Get("low").focusable = false;
  // Not interactable for now: it keeps its place, and Enter on it does nothing.
  screen->FindChild("mid")->AddComponent<FadeGroup>().interactable = false;
  h.Step();
  EXPECT_THAT(Names(), ElementsAre("top", "left", "mid"));
  for (engine::Key key : {engine::Key::kBackTab, engine::Key::kBackTab, engine::Key::kEnter})
    Key(key);
  EXPECT_EQ(Focused(), "mid");
  EXPECT_TRUE(clicks.empty());
  // A cover over the whole screen takes every press, so no button beneath can take the focus.
  cover->SetActive(true);
  h.Step();
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(Focused(), "none");
  Key(engine::Key::kTab);
  Key(engine::Key::kEnter);
  EXPECT_EQ(Focused(), "none");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(KeyboardFocusTest, TheRingDrawsLastAroundTheFocusedButtonAndFollowsIt) {
  h.Start();
  Key(engine::Key::kTab);
  GameObject& top = *screen->FindChild("top");
  ASSERT_GT(top.childCount(), 0u);
  GameObject& ring = *top.child(top.childCount() - 1);
  EXPECT_EQ(ring.name(), KeyboardFocus::kRingName);
  EXPECT_TRUE(ring.activeInHierarchy());
  // Around the button, clear of its edge, and no target for presses.
  EXPECT_GT(ring.transform().width(), top.transform().width());
  EXPECT_GT(ring.transform().height(), top.transform().height());
  EXPECT_EQ(PointerRouter::HandlerAt(h.scene(), top.transform().position().xy()), &top);
  Key(engine::Key::kTab);
  GameObject& left = *screen->FindChild("left");
  EXPECT_EQ(left.child(left.childCount() - 1)->name(), KeyboardFocus::kRingName);
  EXPECT_EQ(top.FindChild(KeyboardFocus::kRingName), nullptr);
  h.Tap({50, 50});
  EXPECT_EQ(left.FindChild(KeyboardFocus::kRingName), nullptr);
}

TEST_F(KeyboardFocusTest, WhenItsScreenGoesTheFocusLandsOnTheNextScreensFirstArrivalButton) {
  h.Start();
  Key(engine::Key::kTab);
  Key(engine::Key::kTab);
  ASSERT_EQ(Focused(), "left");
  // The next screen: its top button takes focus only by Tab.
  GameObject& next = canvas->AddChild("next");
  next.transform().SetAnchors({0, 0}, {1, 1});
  next.transform().SetSizeDelta({0, 0});
  for (const auto& [name, y, arrival] :
       {std::tuple{"pause", 800.0f, false}, std::tuple{"go", 0.0f, true}}) {
    GameObject& o = next.AddChild(name);
    o.transform().SetSizeDelta({200, 150});
    o.transform().SetAnchoredPosition({0, y});
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.AddListener([] {});
    b.focusOnArrival = arrival;
  }
  screen->SetActive(false);
  h.Step();
  EXPECT_EQ(Focused(), "go");
  EXPECT_TRUE(h.engine().focus().ringShown());
  // Without a keyboard in use, nothing is focused for the player.
  h.Tap({50, 50});
  next.FindChild("go")->SetActive(false);
  h.Step();
  EXPECT_FALSE(h.engine().focus().ringShown());
}

TEST_F(KeyboardFocusTest, APopUpTakesTheFocusAndGivesItBackWhenItCloses) {
  h.Start();
  Key(engine::Key::kTab);
  Key(engine::Key::kTab);
  ASSERT_EQ(Focused(), "left");
  // The cover comes over the screen with a close button of its own.
  GameObject& close = cover->AddChild("close");
  close.transform().SetSizeDelta({150, 150});
  close.AddComponent<Image>();
  close.AddComponent<Button>().AddListener([this] { cover->SetActive(false); });
  cover->SetActive(true);
  h.Step();
  EXPECT_EQ(Focused(), "close");
  Key(engine::Key::kEnter);
  h.Step();
  EXPECT_EQ(Focused(), "left");
}

}  // namespace
}  // namespace engine::testing
