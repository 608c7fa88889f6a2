// The home panel: its first showing and first departure, the wandering and squashed ants, the
// mode button's burst, the delayed buttons, the fold-back, sharing, music and the back key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ants/base_ants.h"
#include "game/services/cloud_once_services.h"
#include "platform/engine/core/engine.h"
#include "platform/tween/tween_system.h"
#include "tests/game/menus/home_test_scene.h"

namespace {

using Korvel::PanelId;

// Plays the home panel in simulated time and checks what is open, which ants live, what was logged
// and which addresses were opened. A test must call Load before it uses Home or Click, since Load
// builds the objects these look up by name. Time moves only through the harness steps, so the
// waits are chosen just short of and just past the moment something is due. Ants wraps the panel's
// own list, which the panel fills while it is open and empties on leaving.
class HomePanelTest : public FrontSceneTest {
 protected:
  // Runs before the test body and so before Load, so the client is in place when the panel starts.
  HomePanelTest() {
    games::GamesClientOptions options;
    options.playerName = "kid";
    CloudOnceServices::Configure(std::make_unique<games::GamesClient>(options));
  }
  // The list holds references that may have gone empty, and those are skipped, so this can return
  // fewer ants than homeAnts has entries. The pointers serve only while the ants live.
  std::vector<BaseAnts*> Ants() {
    std::vector<BaseAnts*> ants;
    for (const auto& ref : Home().homeAnts) {
      if (engine::GameObject* o = ref.get())
        ants.push_back(o->GetComponent<BaseAnts>());
    }
    return ants;
  }
};

TEST_F(HomePanelTest, StartsWithoutAFadeSoItsFirstDepartureHasNoneAndLaterOnesFade) {
  Load(PanelId::HomePanel);
  EXPECT_FALSE(Home().BlackImage);
  EXPECT_EQ(Music(), "menu-bg");
  // The two waits straddle 3 s: no ant after 2.9 s, one after 3.1 s.
  h.StepSeconds(2.9);
  EXPECT_TRUE(Home().homeAnts.empty());
  h.StepSeconds(0.2);
  EXPECT_EQ(Home().homeAnts.size(), 1u);

  // No step follows the click, because a departure without a fade swaps the panels at once.
  Click("HomePanel", "ButtonSettings");
  EXPECT_TRUE(Open(PanelId::SettingPanel));
  EXPECT_FALSE(Open(PanelId::HomePanel));
  EXPECT_TRUE(Home().homeAnts.empty()) << "leaving removes the wandering ants";

  Fade();
  Click("SettingPanel", "ButtonBack");
  Fade();
  ASSERT_TRUE(Open(PanelId::HomePanel));
  // The panel is open already, but its fade from black still has to end before the next departure
  // is tried.
  Fade();
  Click("HomePanel", "ButtonSettings");
  h.Step();
  EXPECT_TRUE(Open(PanelId::HomePanel)) << "the second departure fades to black first";
  Fade();
  EXPECT_TRUE(Open(PanelId::SettingPanel));
  EXPECT_FALSE(Open(PanelId::HomePanel));
}

TEST_F(HomePanelTest, ComingBackFromSettingsLeavesTheMenuMusicRunning) {
  Load(PanelId::HomePanel);
  Click("HomePanel", "ButtonSettings");
  Fade();
  // Drops the music start logged while loading. The music's name alone could not tell a song that
  // ran on from one started afresh; an empty PlayBGM list can.
  h.ClearEvents();
  Click("SettingPanel", "ButtonBack");
  Fade();
  Fade();
  ASSERT_TRUE(Open(PanelId::HomePanel));
  EXPECT_EQ(Music(), "menu-bg");
  EXPECT_TRUE(SoundsPlayed("PlayBGM").empty());
}

TEST_F(HomePanelTest, TwoTapsOnTheModeButtonMakeOneBurstAndOneTransition) {
  Load(PanelId::HomePanel);
  h.ClearEvents();
  Click("HomePanel", "ButtonModes");
  h.Step();
  Click("HomePanel", "ButtonModes");
  // The first wandering ant is about 3 s away, so these 20 come from the burst alone; a second
  // burst would make 40.
  EXPECT_EQ(Ants().size(), 20u);
  EXPECT_EQ(h.EventsNamed("ant_spawned").size(), 20u);
  for (BaseAnts* ant : Ants()) {
    const engine::Vec3 at = ant->transform().position();
    // The burst lands in the middle of the 1080 wide screen, from 324 to 756; with 40 of slack the
    // bounds are 284 and 796.
    EXPECT_GE(at.x, 0.3f * 1080 - 40);  // one frame of running away at most
    EXPECT_LE(at.x, 0.7f * 1080 + 40);
  }
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"button"});

  h.StepSeconds(1.1);
  EXPECT_TRUE(Open(PanelId::HomePanel));
  h.StepSeconds(0.15);
  EXPECT_TRUE(Open(PanelId::ModesPanel));
  EXPECT_FALSE(Open(PanelId::HomePanel));
  EXPECT_TRUE(Home().homeAnts.empty());
  // A second transition from the second tap would have activated the chooser twice.
  EXPECT_EQ(Named("ModesStub").GetComponent<Korvel::BasePanel>()->activationCount(), 1u);
}

TEST_F(HomePanelTest, APressKillsEveryAntUnderItAndEmptyGroundNothing) {
  Load(PanelId::HomePanel);
  // At one ant about every 3 s, two are out by now.
  h.StepSeconds(6.1);
  std::vector<BaseAnts*> ants = Ants();
  ASSERT_EQ(ants.size(), 2u);
  for (BaseAnts* ant : ants) {
    // The walking tween would move the ant off again at the next step, so it is stopped before the
    // ant is placed. Both ants share one spot, so one press covers them.
    h.tweens().Kill(ant->transform());
    ant->transform().SetPosition({200, 1150, 0});
  }
  h.Press({100, 1700});
  h.Step();
  for (BaseAnts* ant : ants)
    EXPECT_EQ(ant->currentAntState, AntState::kAntWalking);

  // The finger must lift first for the next press to count as a new one.
  h.Release({100, 1700});
  h.Press({210, 1160});
  h.Step();
  // Read these pointers before the long wait below, after which the ants have left the list.
  for (BaseAnts* ant : ants)
    EXPECT_EQ(ant->currentAntState, AntState::kInActive);
  h.StepSeconds(2.0);
  EXPECT_TRUE(Home().homeAnts.empty()) << "dead ants report back and leave the list";
}

TEST_F(HomePanelTest, OfTheDelayedButtonsOnlyTheLastPressedActsAndEachSounds) {
  HomeLinks links;
  links.socialPage1 = "https://social.example/one";
  links.socialPage2 = "https://social.example/two";
  links.storeWebAddress = "https://store.example";
  links.showOutsideButtons = true;
  Load(PanelId::HomePanel, links);
  struct Case {
    const char* first;
    const char* second;
    std::vector<std::string> opened;
    // Also tells whether the gate is answered: the leaderboard opens without it.
    std::size_t boards;
  };
  const Case cases[] = {
      {"ButtonLeaderBoard", "ButtonTwitter", {"https://social.example/two"}, 0},
      {"ButtonTwitter", "ButtonFacebook", {"https://social.example/one"}, 0},
      {"ButtonFacebook", "ButtonLeaderBoard", {}, 1},
      // The store application's address is refused on the desktop, so its web page opens.
      {"ButtonTwitter",
       "ButtonMail",
       {"https://store.example/store/apps/details?id=org.quibzy.quibzy"},
       0},
  };
  // The opener's record grows through the whole test and ClearEvents does not empty it, so this
  // count marks where a case begins. It goes 0, 1, 2, 2 as the cases start.
  std::size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    h.ClearEvents();
    Click("HomePanel", c.first);
    h.StepSeconds(0.2);
    Click("HomePanel", c.second);
    // The first tap is now 0.45 s old and would have acted at 0.3 s, had the second not replaced
    // it; the second is due at 0.5 s.
    h.StepSeconds(0.25);
    EXPECT_EQ(Opened().size(), seen) << "nothing acts before 0.3 s";
    h.StepSeconds(0.1);
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"button", "button"}));
    EXPECT_EQ(Opened().size(), seen) << "every outside page waits for a grown-up";
    if (c.boards == 0)
      PassGrownUpGate();
    const std::vector<std::string> now(Opened().begin() + seen, Opened().end());
    EXPECT_EQ(now, c.opened);
    seen = Opened().size();
    EXPECT_EQ(h.EventsNamed("leaderboard_shown").size(), c.boards);
  }
}

TEST_F(HomePanelTest, TheFoldBackSwapsTheOutsideButtonsAwayOnceAtATime) {
  HomeLinks links;
  links.showOutsideButtons = true;
  Load(PanelId::HomePanel, links);
  HomePanel& home = Home();
  auto active = [](const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf(); };
  ASSERT_TRUE(active(home.ButtonFacebook));
  ASSERT_FALSE(active(home.ButtonLeaderBoard));
  const engine::Vec3 leaderboardHome = home.ButtonLeaderBoard->transform().position();
  const engine::Vec3 facebookHome = home.ButtonFacebook->transform().position();

  Click("HomePanel", "ButtonBack");
  EXPECT_TRUE(active(home.ButtonOption));
  EXPECT_FALSE(active(home.ButtonBack));
  EXPECT_FALSE(home.isAnimationFinished);
  // One buttonAnimationTime covers the way to the turning point and a second one the way back.
  h.StepSeconds(home.buttonAnimationTime + 0.05);
  EXPECT_TRUE(active(home.ButtonLeaderBoard)) << "shown at the turning point";
  EXPECT_FALSE(active(home.ButtonFacebook));

  // A second fold-back while one runs changes nothing.
  home.ButtonBack->gameObject().SetActive(true);
  // The running fold-back has hidden this button, so it is shown by force to be clicked. It stays
  // visible, whereas an accepted click would hide it.
  Click("HomePanel", "ButtonBack");
  EXPECT_TRUE(active(home.ButtonBack));
  home.ButtonBack->gameObject().SetActive(false);

  h.StepSeconds(home.buttonAnimationTime);
  EXPECT_TRUE(home.isAnimationFinished);
  for (auto* b : {&home.ButtonLeaderBoard, &home.ButtonSettings})
    EXPECT_TRUE(active(*b));
  for (auto* b : {&home.ButtonFacebook, &home.ButtonTwitter, &home.ButtonMail})
    EXPECT_FALSE(active(*b));
  // Both sets share one x, so after the swap they must be back where they began.
  EXPECT_NEAR(home.ButtonLeaderBoard->transform().position().x, facebookHome.x, 0.01f);
  EXPECT_NEAR(home.ButtonFacebook->transform().position().x, facebookHome.x, 0.01f);
  EXPECT_NEAR(leaderboardHome.x, facebookHome.x, 0.01f);
}

TEST_F(HomePanelTest, ByDefaultOnlyTheInsideButtonsShow) {
  Load(PanelId::HomePanel);
  for (const char* name : {"ButtonModes", "ButtonOption", "ButtonLeaderBoard", "ButtonSettings"})
    EXPECT_TRUE(In("HomePanel", name).activeSelf()) << name;
  for (const char* name : {"ButtonBack", "ButtonFacebook", "ButtonTwitter", "ButtonMail"})
    EXPECT_FALSE(In("HomePanel", name).activeSelf()) << name;
}

TEST_F(HomePanelTest, ShareSendsTheTextWithTheShareLinkAndNoFile) {
  HomeLinks links;
  links.shareLink = "https://quibzy.example/get";
  Load(PanelId::HomePanel, links);
  Click("HomePanel", "ButtonOption");
  EXPECT_TRUE(h.EventsNamed("share").empty()) << "sharing waits for a grown-up";
  PassGrownUpGate();
  const auto shares = h.EventsNamed("share");
  ASSERT_EQ(shares.size(), 1u);
  // The link from HomeLinks is put after the fixed text with one space.
  EXPECT_EQ(shares[0].Field("text"),
            "I am playing Quibzy! #Quibzy! Can you beat my score? https://quibzy.example/get");
  EXPECT_EQ(shares[0].Field("file"), "");
}

TEST_F(HomePanelTest, TheBackKeyQuits) {
  Load(PanelId::HomePanel);
  EXPECT_FALSE(h.engine().application().quitRequested());
  h.PressKey(engine::Key::kBack);
  h.Step();
  EXPECT_TRUE(h.engine().application().quitRequested());
}

}  // namespace
