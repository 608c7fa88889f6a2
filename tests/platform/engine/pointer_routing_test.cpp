// Pointer routing: topmost target, pass-through, fade groups, bubbling, buttons, several pointers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"
#include "platform/testing/harness.h"
#include "tests/platform/engine/recorder.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// A canvas on the reference screen with a full-screen panel that takes presses, and two
// overlapping 200 x 200 squares on it: "low" at the centre and "high" drawn after it, 100 to the
// right.
class PointerRoutingTest : public ::testing::Test {
 protected:
  // The squares get an image but no recorder, so until a test adds a handler, a press on them
  // bubbles up to the panel and is noted there.
  PointerRoutingTest() {
    GameObject& canvas = h.CreateCanvas();
    panel = &canvas.AddChild("panel");
    // Anchors at opposite corners with a zero size delta stretch the panel over the whole canvas.
    panel->transform().SetAnchors({0, 0}, {1, 1});
    panel->transform().SetSizeDelta({0, 0});
    panel->AddComponent<Image>();
    panel->AddComponent<PointerRecorder>(journal, "panel");
    low = &Square("low", {0, 0});
    high = &Square("high", {100, 0});
  }
  // Positions are offsets from the centre. In x, "low" covers -100 to 100 and "high" 0 to 200, so
  // they overlap from 0 to 100.
  GameObject& Square(const std::string& name, Vec2 at) {
    GameObject& o = panel->AddChild(name);
    o.transform().SetSizeDelta({200, 200});
    o.transform().SetAnchoredPosition(at);
    o.AddComponent<Image>();
    return o;
  }
  // Steps once after each half, so the press and the release are handled in different frames.
  Journal PressAndRelease(Vec2 at, Vec2 release_at) {
    h.Press(at);
    h.Step();
    h.Release(release_at);
    h.Step();
    // Hands back the entries and leaves the journal empty, so the next call in the same test sees
    // only its own events.
    return std::exchange(journal, {});
  }

  Harness h;
  Journal journal;
  // Non-owning pointers to objects in the harness's scene.
  GameObject* panel;
  GameObject* low;
  GameObject* high;
};

TEST_F(PointerRoutingTest, PressGoesToTheTopmostTargetAndBubblesToItsHandler) {
  h.Start();
  low->AddComponent<PointerRecorder>(journal, "low");
  high->AddComponent<PointerRecorder>(journal, "high");
  const Vec2 centre{500, 960};
  const Vec2 overlap{600, 960};
  EXPECT_THAT(PressAndRelease(overlap, overlap), ElementsAre("high:press0", "high:release0:over"));
  EXPECT_THAT(PressAndRelease(centre, centre), ElementsAre("low:press0", "low:release0:over"));
  // This point lies outside both squares, so the panel is the topmost target itself and not just
  // the place a press bubbles to.
  EXPECT_THAT(PressAndRelease({100, 100}, {100, 100}),
              ElementsAre("panel:press0", "panel:release0:over"));
  // The release goes to the object that took the press, wherever it happens.
  EXPECT_THAT(PressAndRelease(overlap, {100, 100}),
              ElementsAre("high:press0", "high:release0:away"));
}

struct PassCase {
  const char* name;
  // Applied to the upper square after both recorders are in place and before the press.
  std::function<void(GameObject& high)> change;
};

class PassThroughTest : public PointerRoutingTest,
                        public ::testing::WithParamInterface<PassCase> {};

// The press falls in the overlap, where "high" would normally win. Seeing it at "low" shows that
// the change made "high" transparent to the pointer and did not swallow the press.
TEST_P(PassThroughTest, HighSquareNoLongerTakesThePress) {
  h.Start();
  high->AddComponent<PointerRecorder>(journal, "high");
  low->AddComponent<PointerRecorder>(journal, "low");
  GetParam().change(*high);
  EXPECT_THAT(PressAndRelease({600, 960}, {600, 960}),
              ElementsAre("low:press0", "low:release0:over"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PassThroughTest,
    ::testing::Values(
        PassCase{"PointerTargetOff",
                 [](GameObject& o) { o.GetComponent<Image>()->raycastTarget = false; }},
        PassCase{"Inactive", [](GameObject& o) { o.SetActive(false); }},
        PassCase{"UnderNonBlockingFadeGroup",
                 [](GameObject& o) { o.AddComponent<FadeGroup>().blocksInput = false; }},
        PassCase{"RotatedAway",
                 [](GameObject& o) {
                   // A 400 x 20 bar turned by 90 degrees covers only 190 to 210 in x, measured
                   // from the centre. Its unrotated box would cover 0 to 400 and contain the press
                   // point, so the case fails if hit testing ignores rotation.
                   o.transform().SetSizeDelta({400, 20});
                   o.transform().SetLocalEulerAngles({0, 0, 90});
                   o.transform().SetAnchoredPosition({200, 0});
                 }}),
    [](const auto& info) { return info.param.name; });

TEST_F(PointerRoutingTest, LabelsAreNoTargetsUnlessSwitchedOn) {
  h.Start();
  GameObject& label = panel->AddChild("label");
  label.AddComponent<TextLabel>().text = "+100";
  label.AddComponent<PointerRecorder>(journal, "label");
  // The label has a handler but is no target, so the press lands on the square beneath it, which
  // has no handler, and bubbles to the panel.
  EXPECT_THAT(PressAndRelease({540, 960}, {540, 960}),
              ElementsAre("panel:press0", "panel:release0:over"));
  label.GetComponent<TextLabel>()->raycastTarget = true;
  EXPECT_THAT(PressAndRelease({540, 960}, {540, 960}),
              ElementsAre("label:press0", "label:release0:over"));
}

struct ClickCase {
  const char* name;
  bool button_interactable;
  bool group_interactable;
  Vec2 release_at;
  int expected_clicks;
};

class ButtonClickTest : public PointerRoutingTest,
                        public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickTest, ClicksOnReleaseOverItselfWhenInteractable) {
  const ClickCase& c = GetParam();
  h.Start();
  Button& button = high->AddComponent<Button>();
  button.interactable = c.button_interactable;
  // The group sits on the button's parent, so the GroupOff case shows that the setting reaches
  // down to children.
  panel->AddComponent<FadeGroup>().interactable = c.group_interactable;
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  h.Press({650, 960});
  h.Step();
  EXPECT_EQ(clicks, 0) << "no click on press";
  // The panel has a recorder, so an empty journal proves that the press did not bubble past the
  // button. This is checked in all the cases, including those where the button is switched off.
  EXPECT_TRUE(journal.empty()) << "the button takes the press itself";
  h.Release(c.release_at);
  h.Step();
  EXPECT_EQ(clicks, c.expected_clicks);
}

// The Click case releases at another point than the press but still on the button, so a click
// needs the same object, not the same position.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonClickTest,
                         ::testing::Values(ClickCase{"Click", true, true, {700, 1000}, 1},
                                           ClickCase{
                                               "ReleasedElsewhere", true, true, {100, 100}, 0},
                                           ClickCase{"ButtonOff", false, true, {650, 960}, 0},
                                           ClickCase{"GroupOff", true, false, {650, 960}, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PointerRoutingTest, ListenersAddedAndRemovedByCode) {
  h.Start();
  Button& button = high->AddComponent<Button>();
  std::vector<int> calls;
  const int first = button.AddListener([&] { calls.push_back(1); });
  button.AddListener([&] { calls.push_back(2); });
  // Listeners are removed by the number AddListener returned; the second one must stay connected.
  button.RemoveListener(first);
  PressAndRelease({650, 960}, {650, 960});
  EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(PointerRoutingTest, EachPointerIsTrackedOnItsOwn) {
  h.Start();
  low->AddComponent<PointerRecorder>(journal, "low");
  high->AddComponent<PointerRecorder>(journal, "high");
  // Both presses are queued before one step, and the releases come in the opposite order. The
  // journal must keep the queued order, and each release must find the object its own pointer
  // pressed.
  h.Press({450, 960}, 1);
  h.Press({700, 960}, 2);
  h.Step();
  h.Release({700, 960}, 2);
  h.Release({450, 960}, 1);
  h.Step();
  EXPECT_THAT(journal,
              ElementsAre("low:press1", "high:press2", "high:release2:over", "low:release1:over"));
}

TEST_F(PointerRoutingTest, KeysAreLatchedForOneFrame) {
  h.Start();
  h.PressKey(Key::kBack);
  h.Step();
  EXPECT_TRUE(h.engine().input().backKeyDown());
  EXPECT_FALSE(h.engine().input().GetKeyDown(Key::kA));
  // No key release is sent, so the flag has to drop through the passing of a frame alone.
  h.Step();
  EXPECT_FALSE(h.engine().input().backKeyDown());
}

}  // namespace
}  // namespace engine::testing
