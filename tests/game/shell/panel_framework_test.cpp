// Screen switching through black, pop-ups, and the panel controller's answers.
#include <gtest/gtest.h>

#include "game/shell/base_panel.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/ui/image.h"
#include "platform/testing/harness.h"

namespace {

using engine::testing::Harness;
using Korvel::BasePanel;
using Korvel::PanelController;
using Korvel::PanelId;

// Notes its hooks, so a test can see the order of a switch.
class JournalPanel : public BasePanel {
 public:
  // The panels share one journal by reference, so entries of different panels stand in the order
  // they happened.
  JournalPanel(std::vector<std::string>& journal, std::string tag, bool fade_on_first = true)
      : journal_(journal), tag_(std::move(tag)), fade_on_first_(fade_on_first) {}
  void OnActivated() override {
    journal_.push_back(tag_ + ":activated");
    // The first screen shows itself without the fade, as the home screen does.
    if (fade_on_first_ || activationCount() > 1)
      TransitioanAnimation();
  }
  // Comes when the fade from black has ended, so "shown" falls well after "activated"; the tests
  // wait 0.3 seconds for it.
  void OnCompleteTransition() override { journal_.push_back(tag_ + ":shown"); }
  void OnDeactivated() override { journal_.push_back(tag_ + ":deactivated"); }

 private:
  std::vector<std::string>& journal_;
  std::string tag_;
  bool fade_on_first_;
};

class PanelFrameworkTest : public ::testing::Test {
 protected:
  // Builds one canvas with four panels as direct children, of which only home starts active. The
  // order they are added in is the order the controller lists them in. The "nested" panel sits one
  // level deeper to show that such a panel is left out. The tree is started and stepped once
  // before a test body runs, so the journal may already hold entries.
  PanelFrameworkTest() {
    engine::GameObject& canvas = h.CreateCanvas();
    controller = &canvas.AddComponent<PanelController>();
    controller->canvas = canvas.ref();
    home = &Panel(canvas, "home", PanelId::HomePanel, true, false);
    modes = &Panel(canvas, "modes", PanelId::ModesPanel, false);
    settings = &Panel(canvas, "settings", PanelId::SettingPanel, false);
    credit = &Panel(canvas, "credit", PanelId::Credit, false);
    engine::GameObject& deep = canvas.AddChild("deep");
    deep.AddChild("nested").AddComponent<JournalPanel>(journal, "nested", false).panelId =
        PanelId::KidMode;
    h.Start();
    h.Step();
  }
  // The object is made active or not before the panel is added, so a closed panel is never active
  // on the way. Anchors from corner to corner with a zero size delta make the panel as large as
  // the canvas, which the overlay's size check counts on.
  JournalPanel& Panel(engine::GameObject& canvas, const std::string& name, PanelId id, bool active,
                      bool fade_on_first = true) {
    engine::GameObject& o = canvas.AddChild(name);
    o.transform().SetAnchors({0, 0}, {1, 1});
    o.transform().SetSizeDelta({0, 0});
    o.SetActive(active);
    auto& panel = o.AddComponent<JournalPanel>(journal, name, fade_on_first);
    panel.panelId = id;
    return panel;
  }
  // Hands over the entries and leaves the journal empty, so each check sees only what came after
  // the last Take.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  // Steps until `seconds` have passed, noting the time of each hook in the journal.
  void Run(double seconds) { h.StepSeconds(seconds); }

  Harness h;
  std::vector<std::string> journal;
  PanelController* controller;
  JournalPanel* home;
  JournalPanel* modes;
  JournalPanel* settings;
  JournalPanel* credit;
};

TEST_F(PanelFrameworkTest, CollectsOnlyDirectChildPanelsInOrder) {
  // Asserted first because the lines below index up to 3. The fixture makes five panels; the
  // nested one is missing here.
  ASSERT_EQ(controller->basePanels.size(), 4u);
  EXPECT_EQ(controller->basePanels[0].get(), home);
  EXPECT_EQ(controller->basePanels[3].get(), credit);
  EXPECT_EQ(PanelController::Instance(), controller);
  EXPECT_FLOAT_EQ(controller->GetScaleFactor(), 1.0f);
  EXPECT_FLOAT_EQ(controller->GetCanvasWidth(), 1080.0f);
  EXPECT_FLOAT_EQ(controller->GetCanvasHeight(), 1920.0f);
}

TEST_F(PanelFrameworkTest, FirstSwitchFromAPanelThatNeverFadedHasNoFadeToBlack) {
  Take();
  // Home was shown without a fade, so there is nothing to turn black: the callback, the closing
  // and the opening all happen inside this call, before any step. Only the fade-in of modes takes
  // time.
  home->ClosePanelWithTransition(PanelId::ModesPanel, [this] { journal.push_back("callback"); });
  EXPECT_EQ(Take(), (std::vector<std::string>{"callback", "home:deactivated", "modes:activated"}));
  Run(0.3);
  EXPECT_EQ(Take(), std::vector<std::string>{"modes:shown"});
}

TEST_F(PanelFrameworkTest, SwitchFadesToBlackThenTheNextPanelFadesIn) {
  // Opens modes with its own fade first, so that its later closing does go through black, unlike
  // home's in the test above.
  home->ClosePanelWithOutTransition(PanelId::ModesPanel);
  Run(0.3);
  Take();
  modes->ClosePanelWithTransition(PanelId::SettingPanel);
  // Stops one frame short of the fade. At 60 frames a second 0.3 seconds is 18 frames, so after 17
  // the image is not yet fully black and no hook has run; the next Step makes the switch.
  Run(0.3 - 1.0 / 60);
  EXPECT_TRUE(Take().empty());
  EXPECT_LT(modes->BlackImage->alpha, 1.0f);
  h.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"modes:deactivated", "settings:activated"}));
  // The next panel starts fully black in the frame where the old one goes away, so the change
  // can't be seen.
  EXPECT_FLOAT_EQ(settings->BlackImage->alpha, 1.0f);
  Run(0.3);
  EXPECT_EQ(Take(), std::vector<std::string>{"settings:shown"});
  EXPECT_FLOAT_EQ(settings->BlackImage->alpha, 0.0f);
  EXPECT_TRUE(controller->IsPanelOpen(PanelId::SettingPanel));
  EXPECT_FALSE(controller->IsPanelOpen(PanelId::ModesPanel));
}

TEST_F(PanelFrameworkTest, OverlayCoversThePanelAndTakesNoPresses) {
  // No step follows: the overlay must exist as soon as modes is activated.
  home->ClosePanelWithOutTransition(PanelId::ModesPanel);
  engine::GameObject& overlay = modes->BlackImage->gameObject();
  EXPECT_EQ(overlay.name(), "TransitionImage");
  EXPECT_EQ(overlay.parent(), &modes->gameObject());
  // The overlay has to be the last child to lie over the panel's other children.
  EXPECT_EQ(modes->gameObject().child(modes->gameObject().childCount() - 1), &overlay);
  EXPECT_FLOAT_EQ(overlay.transform().width(), 1080.0f);
  EXPECT_FLOAT_EQ(overlay.transform().height(), 1920.0f);
  // The overlay stays over the panel once the fade is done, so it must let presses through to what
  // lies beneath.
  EXPECT_FALSE(overlay.GetComponent<engine::Image>()->raycastTarget);
}

TEST_F(PanelFrameworkTest, ClosingToNoneLeavesWhatIsBehind) {
  home->ClosePanelWithOutTransition(PanelId::ModesPanel);
  Run(0.3);
  // With None no other panel is opened. Home was closed by the first switch and stays closed, and
  // the callback still runs before the panel is deactivated.
  modes->ClosePanelWithTransition(PanelId::None, [this] { journal.push_back("callback"); });
  Run(0.3);
  EXPECT_FALSE(controller->IsPanelOpen(PanelId::ModesPanel));
  EXPECT_FALSE(controller->IsPanelOpen(PanelId::HomePanel));
  EXPECT_EQ(journal.back(), "modes:deactivated");
  EXPECT_EQ(journal[journal.size() - 2], "callback");
}

TEST_F(PanelFrameworkTest, ClosingToItsOwnIdOpensItAgain) {
  home->ClosePanelWithOutTransition(PanelId::ModesPanel);
  Run(0.3);
  Take();
  // The panel is closed and then opened in the same frame, so it goes through both hooks and fades
  // in once more.
  modes->ClosePanelWithTransition(PanelId::ModesPanel);
  Run(0.3);
  EXPECT_EQ(Take(), (std::vector<std::string>{"modes:deactivated", "modes:activated"}));
  Run(0.3);
  EXPECT_EQ(Take(), std::vector<std::string>{"modes:shown"});
  EXPECT_TRUE(controller->IsPanelOpen(PanelId::ModesPanel));
}

TEST_F(PanelFrameworkTest, APendingFadeIgnoresFurtherCloseRequests) {
  home->ClosePanelWithOutTransition(PanelId::ModesPanel);
  Run(0.3);
  Take();
  int callbacks = 0;
  modes->ClosePanelWithTransition(PanelId::SettingPanel, [&] { ++callbacks; });
  // Five frames into a fade of 18, so the two requests below arrive while the first is still
  // pending. Both are dropped along with their callbacks: the count ends at 1 and settings, the
  // first target, opens.
  h.Step(5);
  modes->ClosePanelWithTransition(PanelId::ModesPanel, [&] { ++callbacks; });
  modes->ClosePanelWithOutTransition(PanelId::HomePanel, [&] { ++callbacks; });
  // Long enough for the fade out and the fade in, so a request that was only put off would show up
  // too.
  Run(1.0);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(controller->IsPanelOpen(PanelId::SettingPanel));
  EXPECT_FALSE(controller->IsPanelOpen(PanelId::HomePanel));
  EXPECT_FALSE(controller->IsPanelOpen(PanelId::ModesPanel));

  // Once opened again the panel takes requests as before.
  settings->ClosePanelWithOutTransition(PanelId::ModesPanel);
  Run(0.3);
  // Modes was last closed through a fade. If opening it again didn't clear the pending request,
  // this one would be dropped and the count would stay at 1.
  modes->ClosePanelWithTransition(PanelId::HomePanel, [&] { ++callbacks; });
  Run(0.3);
  EXPECT_EQ(callbacks, 2);
  EXPECT_TRUE(controller->IsPanelOpen(PanelId::HomePanel));
}

TEST_F(PanelFrameworkTest, PopUpLeavesThePanelBelowOpen) {
  home->ClosePanelWithOutTransition(PanelId::SettingPanel);
  // OpenPanel closes nothing, unlike a switch, so settings and credit are open together; closing
  // credit to None then takes away the pop-up alone.
  controller->OpenPanel(PanelId::Credit);
  EXPECT_TRUE(controller->IsPanelOpen(PanelId::SettingPanel));
  EXPECT_TRUE(controller->IsPanelOpen(PanelId::Credit));
  credit->ClosePanelWithOutTransition(PanelId::None);
  EXPECT_FALSE(controller->IsPanelOpen(PanelId::Credit));
  EXPECT_TRUE(controller->IsPanelOpen(PanelId::SettingPanel));
}

TEST_F(PanelFrameworkTest, QuestionsAboutInactiveAndUnknownIds) {
  // Covers a collected panel that is inactive, an id no panel has, and the id of the nested panel.
  // The questions answer false or null for them.
  EXPECT_FALSE(controller->IsPanelOpen(PanelId::ModesPanel));
  EXPECT_EQ(controller->GetPanelIfOpen(PanelId::ModesPanel), nullptr);
  EXPECT_FALSE(controller->IsPanelOpen(PanelId::GameOverPanel));
  EXPECT_EQ(controller->GetPanelIfOpen(PanelId::GameOverPanel), nullptr);
  EXPECT_EQ(controller->GetPanelIfOpen(PanelId::HomePanel), home);
  EXPECT_FALSE(controller->IsPanelOpen(PanelId::KidMode)) << "nested panels are not collected";
  // Opening or closing an id that isn't collected must do nothing, so home is still open
  // afterwards.
  controller->OpenPanel(PanelId::GameOverPanel);
  controller->ClosePanel(PanelId::KidMode);
  EXPECT_TRUE(controller->IsPanelOpen(PanelId::HomePanel));
}

}  // namespace
