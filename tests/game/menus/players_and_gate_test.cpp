// The players and the grown-up gate on the real scene: every way out of the game and every
// removal waits for the gate; a wrong digit or a cancel does nothing; a new player is one tap on
// "+" and one on a picture; a removed player's bests go with them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/players.h"
#include "game/gameplay/time_mode.h"
#include "game/menus/game_over_panel.h"
#include "game/menus/player_picker.h"
#include "game/shell/grown_up_gate.h"
#include "platform/engine/core/application.h"
#include "platform/sdl/png_encoder.h"
#include "tests/game/gate_answer.h"
#include "tests/game/scene_fixture.h"

namespace {

using Korvel::PanelId;

class PlayersAndGateTest : public GameSceneTest {
 public:
  using GameSceneTest::h;
  PlayersAndGateTest() {
    h.engine().SetImageEncoder(std::make_unique<sdl::PngEncoder>());
    GameSceneOptions options;
    options.settings.showOutsideButtons = true;
    BuildGameScene(h.scene(), assets, options);
    h.Start();
    h.Step();
  }
  engine::GameObject& Named(std::string_view name) {
    engine::GameObject* o = h.scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  void Click(std::string_view name) { Named(name).GetComponent<engine::Button>()->Click(); }
  void ClickIn(std::string_view root, std::string_view name) {
    engine::GameObject* o = Named(root).FindChild(name);
    ASSERT_NE(o, nullptr) << root << "/" << name;
    o->GetComponent<engine::Button>()->Click();
  }
  GrownUpGate& Gate() { return *GrownUpGate::Instance(); }
  Players& Roster() { return *Players::Instance(); }
  const std::vector<std::string>& Opened() {
    return static_cast<engine::RecordingUrlOpener&>(h.engine().application().urlOpener()).opened();
  }
  void ShowResult() {
    GameOverPanel::currentGameOverSummary = {GameOverType::TIME, 12};
    Controller().ClosePanel(PanelId::HomePanel);
    Controller().OpenPanel(PanelId::GameOverPanel);
    h.StepSeconds(0.5);
  }
  bool ConfirmShown() { return Named("PlayerPicker").FindChild("Confirm")->activeSelf(); }
};

TEST_F(PlayersAndGateTest, EveryWayOutAndEveryRemovalWaitsForTheGate) {
  struct Way {
    const char* button;
    const char* purpose;
    std::function<void(PlayersAndGateTest&)> open;         // brings the button on screen
    std::function<std::size_t(PlayersAndGateTest&)> done;  // how often its action happened
  };
  const auto home = [](PlayersAndGateTest&) {};
  const auto opened = [](PlayersAndGateTest& t) { return t.Opened().size(); };
  const auto shared = [](PlayersAndGateTest& t) { return t.h.EventsNamed("share").size(); };
  const Way ways[] = {
      {"ButtonOption", "share", home, shared},
      {"ButtonFacebook", "social", home, opened},
      {"ButtonTwitter", "social", home, opened},
      {"ButtonMail", "store", home, opened},
      {"ButtonShare", "share", [](PlayersAndGateTest& t) { t.ShowResult(); }, shared},
      {"ButtonRemove", "remove_player", [](PlayersAndGateTest& t) { t.Click("AddPlayer"); },
       [](PlayersAndGateTest& t) -> std::size_t { return t.ConfirmShown() ? 1 : 0; }},
  };
  enum class Answer { kCancel, kCloseButton, kBackKey, kWrongDigit, kRight };
  for (const Way& way : ways) {
    for (const Answer answer : {Answer::kCancel, Answer::kCloseButton, Answer::kBackKey,
                                Answer::kWrongDigit, Answer::kRight}) {
      SCOPED_TRACE(std::string(way.button) + " answer " + std::to_string(static_cast<int>(answer)));
      way.open(*this);
      h.ClearEvents();
      const std::size_t before = way.done(*this);
      Click(way.button);
      h.StepSeconds(0.4);  // the home screen's outside buttons act after 0.3 s
      ASSERT_TRUE(Gate().open());
      EXPECT_EQ(Gate().purpose(), way.purpose);
      EXPECT_EQ(way.done(*this), before) << "nothing before the answer";
      switch (answer) {
        case Answer::kCancel:
          ClickIn("GrownUpGate", "Shade");
          break;
        case Answer::kCloseButton:
          ClickIn("GrownUpGate", "ButtonClose");
          break;
        case Answer::kBackKey:
          h.PressKey(engine::Key::kBack);
          break;
        case Answer::kWrongDigit:
          Gate().PressDigit((std::to_string(Gate().expected())[0] - '0' + 1) % 10);
          break;
        case Answer::kRight:
          PassGrownUpGate();
          break;
      }
      h.Step();
      EXPECT_FALSE(Gate().open());
      EXPECT_FALSE(h.engine().application().quitRequested()) << "the back key stays the gate's";
      const auto gates = h.EventsNamed("gate");
      ASSERT_EQ(gates.size(), 1u);
      EXPECT_EQ(gates[0].Field("purpose"), way.purpose);
      const bool right = answer == Answer::kRight;
      EXPECT_EQ(gates[0].Field("passed"), right ? "true" : "false");
      EXPECT_EQ(way.done(*this), before + (right ? 1 : 0));
      if (PlayerPicker* picker = Named("PlayerPicker").GetComponent<PlayerPicker>()) {
        picker->AnswerRemove(false);
        picker->Close();
      }
      Controller().ClosePanel(PanelId::GameOverPanel);
      Controller().OpenPanel(PanelId::HomePanel);
      h.StepSeconds(0.5);
    }
  }
}

TEST_F(PlayersAndGateTest, AddingChoosingAndRemovingPlayers) {
  EXPECT_EQ(h.EventsNamed("player_chosen").at(0).Field("player"), "1") << "announced at start";
  h.engine().store().SetInt(TimeMode::kHighScoreKey, 300);
  Click("AddPlayer");
  ClickIn("PlayerPicker", "Owl");
  ASSERT_EQ(Roster().all().size(), 2u);
  EXPECT_EQ(Roster().current().picture, 2);
  const auto added = h.EventsNamed("player_added");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].Field("picture"), "owl");
  EXPECT_EQ(h.EventsNamed("player_chosen").back().Field("picture"), "owl");
  EXPECT_FALSE(Named("PlayerPicker").FindChild("Shown")->activeSelf()) << "one tap adds";
  EXPECT_EQ(Named("PlayerName").GetComponent<engine::TextLabel>()->text, "Playing: Owl");
  EXPECT_EQ(TimeMode::GetHighScoreTimeMode(), 0) << "a new player starts with no best";
  TimeMode::SetHighScoreTimeMode(90);
  EXPECT_EQ(h.engine().store().GetInt(TimeMode::kHighScoreKey), 300) << "player one's stays";

  // A tap on another picture chooses that player; a tap on the current one opens the picker.
  ClickIn("PlayerRow", "Player1");
  EXPECT_EQ(Roster().current().id, Players::kFirst);
  EXPECT_EQ(TimeMode::GetHighScoreTimeMode(), 300);
  ClickIn("PlayerRow", "Player2");
  ClickIn("PlayerRow", "Player2");
  EXPECT_TRUE(Named("PlayerPicker").FindChild("Shown")->activeSelf());
  EXPECT_FALSE(Named("Owl").GetComponent<engine::Button>()->interactable) << "taken";

  Click("ButtonRemove");
  PassGrownUpGate();
  ASSERT_TRUE(ConfirmShown());
  ClickIn("Confirm", "ButtonYes");
  EXPECT_EQ(Roster().all().size(), 1u);
  EXPECT_EQ(Roster().current().id, Players::kFirst);
  EXPECT_EQ(h.EventsNamed("player_removed").at(0).Field("player"), "2");
  engine::KeyValueStore reread(h.dataFolder() / engine::Engine::kStoreFileName, h.log());
  EXPECT_TRUE(reread.KeysStartingWith("player.2.").empty()) << "their bests went with them";
  EXPECT_EQ(reread.GetInt(TimeMode::kHighScoreKey), 300);

  // Player one is emptied, not removed.
  Click("AddPlayer");
  Click("ButtonRemove");
  PassGrownUpGate();
  ClickIn("Confirm", "ButtonYes");
  EXPECT_EQ(Roster().all().size(), 1u);
  EXPECT_EQ(TimeMode::GetHighScoreTimeMode(), 0);
}

}  // namespace
