// The players and the grown-up gate on the real scene: every way out of the game, every
// removal and every naming waits for the gate; a wrong digit or a cancel does nothing; a new
// player is one tap on "+" and one on a picture; a removed player's bests go with them; a name
// is typed, kept and shown everywhere the player is.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/players.h"
#include "game/gameplay/time_mode.h"
#include "game/menus/game_over_panel.h"
#include "game/menus/name_entry.h"
#include "game/menus/player_picker.h"
#include "game/scene/process_state.h"
#include "game/services/cloud_once_services.h"
#include "game/shell/grown_up_gate.h"
#include "platform/engine/core/application.h"
#include "platform/sdl/png_encoder.h"
#include "tests/game/gate_answer.h"
#include "tests/game/scene_fixture.h"

namespace {

using Korvel::PanelId;

// Plays the whole game scene through its buttons, the picker, the grown-up gate and the name
// entry, and reads the result from the roster, the labels, the event log and the store file. The
// usual path is to open the picker, click a guarded button, answer the gate and then step a frame
// so the answer takes effect. The players, the gate and the result summary are reached through
// process-wide statics, so a second run within one test must reset them first.
class PlayersAndGateTest : public GameSceneTest {
 public:
  using GameSceneTest::h;
  PlayersAndGateTest() {
    h.engine().SetImageEncoder(std::make_unique<sdl::PngEncoder>());
    GameSceneOptions options;
    // Three of the ways out tried below are the outside buttons, so they are switched on.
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
  // Looks below one window, because names such as "Shade" occur in more than one. The ASSERT ends
  // only this helper; the calling test goes on.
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
    // The summary is a static that the result screen shows when opened, so it is set before
    // OpenPanel.
    GameOverPanel::currentGameOverSummary = {GameOverType::TIME, 12};
    Controller().ClosePanel(PanelId::HomePanel);
    Controller().OpenPanel(PanelId::GameOverPanel);
    h.StepSeconds(0.5);
  }
  bool ConfirmShown() { return Named("PlayerPicker").FindChild("Confirm")->activeSelf(); }
  bool PickerShown() { return Named("PlayerPicker").FindChild("Shown")->activeSelf(); }
  NameEntry& Entry() { return *Named("NameEntry").GetComponent<NameEntry>(); }
  engine::Input& Keyboard() { return h.engine().input(); }
  std::string Text(std::string_view root, std::string_view name) {
    engine::GameObject* o = Named(root).FindChild(name);
    // A missing label gives a readable text instead of a null access, so the failed comparison
    // names what was not found.
    return o != nullptr ? o->GetComponent<engine::TextLabel>()->text
                        : "(no " + std::string(name) + ")";
  }
  // Opens the name entry for the current player, past the gate.
  void OpenNameEntry() {
    // Tapping the current player's picture opens the picker, so this is skipped when it is already
    // open.
    if (!PickerShown()) {
      const auto& all = Roster().all();
      // The row's buttons are numbered by position from 1, not by player id, so the id is looked
      // up first: the player at index 1 is under "Player2" whatever its id.
      for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].id == Roster().current().id)
          ClickIn("PlayerRow", "Player" + std::to_string(i + 1));
      }
    }
    Click("ButtonName");
    PassGrownUpGate();
    h.Step();
  }
};

TEST_F(PlayersAndGateTest, EveryWayOutAndEveryRemovalWaitsForTheGate) {
  // One guarded button. The action is counted, and a window that is shown or hidden counts as 1 or
  // 0, so one before-and-after comparison fits every way.
  struct Way {
    const char* button;
    const char* purpose;
    std::function<void(PlayersAndGateTest&)> open;         // brings the button on screen
    std::function<std::size_t(PlayersAndGateTest&)> done;  // how often its action happened
  };
  const auto home = [](PlayersAndGateTest&) {};
  const auto opened = [](PlayersAndGateTest& t) { return t.Opened().size(); };
  const auto shared = [](PlayersAndGateTest& t) { return t.h.EventsNamed("share").size(); };
  // The remove and name buttons belong to the picker, so their ways open it first, by tapping "+".
  const Way ways[] = {
      {"ButtonOption", "share", home, shared},
      {"ButtonFacebook", "social", home, opened},
      {"ButtonTwitter", "social", home, opened},
      {"ButtonMail", "store", home, opened},
      {"ButtonShare", "share", [](PlayersAndGateTest& t) { t.ShowResult(); }, shared},
      {"ButtonRemove", "remove_player", [](PlayersAndGateTest& t) { t.Click("AddPlayer"); },
       [](PlayersAndGateTest& t) -> std::size_t { return t.ConfirmShown() ? 1 : 0; }},
      {"ButtonName", "name_player", [](PlayersAndGateTest& t) { t.Click("AddPlayer"); },
       [](PlayersAndGateTest& t) -> std::size_t { return t.Entry().open() ? 1 : 0; }},
  };
  enum class Answer { kCancel, kCloseButton, kBackKey, kWrongDigit, kRight };
  // Seven ways with five answers make 35 rounds on one scene, so each round has to leave the home
  // screen as it found it.
  for (const Way& way : ways) {
    for (const Answer answer : {Answer::kCancel, Answer::kCloseButton, Answer::kBackKey,
                                Answer::kWrongDigit, Answer::kRight}) {
      SCOPED_TRACE(std::string(way.button) + " answer " + std::to_string(static_cast<int>(answer)));
      way.open(*this);
      // Comes after opening the screen and before counting: shares are counted from these events,
      // and an old one cleared later would spoil the difference.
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
          // Takes the first digit of the answer plus one, with 9 turning to 0, so it is wrong for
          // any answer: 56 gives 6, 91 gives 0. This one wrong digit closes the gate.
          Gate().PressDigit((std::to_string(Gate().expected())[0] - '0' + 1) % 10);
          break;
        case Answer::kRight:
          PassGrownUpGate();
          break;
      }
      // The back key is handled in this step; the clicks have reached the gate already.
      h.Step();
      EXPECT_FALSE(Gate().open());
      EXPECT_FALSE(h.engine().application().quitRequested()) << "the back key stays the gate's";
      // One question logs one event, whichever way it ends, and only the right answer is logged as
      // passed.
      const auto gates = h.EventsNamed("gate");
      ASSERT_EQ(gates.size(), 1u);
      EXPECT_EQ(gates[0].Field("purpose"), way.purpose);
      const bool right = answer == Answer::kRight;
      EXPECT_EQ(gates[0].Field("passed"), right ? "true" : "false");
      EXPECT_EQ(way.done(*this), before + (right ? 1 : 0));
      if (PlayerPicker* picker = Named("PlayerPicker").GetComponent<PlayerPicker>()) {
        // Answers no to the removal question that the right answer brought up, so the roster stays
        // the same for the next round.
        picker->AnswerRemove(false);
        picker->Close();
      }
      // The result screen's way closed the home panel, so it is opened again and given time to
      // settle.
      Controller().ClosePanel(PanelId::GameOverPanel);
      Controller().OpenPanel(PanelId::HomePanel);
      h.StepSeconds(0.5);
    }
  }
}

TEST_F(PlayersAndGateTest, AddingChoosingAndRemovingPlayers) {
  // The constructor has already started the scene and nothing has cleared the log, so the first
  // entry is player one's.
  EXPECT_EQ(h.EventsNamed("player_chosen").at(0).Field("player"), "1") << "announced at start";
  // Player one's best sits under the plain key, while a later player's values go under a prefix
  // such as "player.2.". That is why the 90 set below leaves this 300 alone.
  h.engine().store().SetInt(TimeMode::kHighScoreKey, 300);
  Click("AddPlayer");
  // The tap on the picture both adds the player and makes it the current one.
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
  // The tap before this one chose player two; the same tap now falls on the current player and
  // opens the picker.
  ClickIn("PlayerRow", "Player2");
  EXPECT_TRUE(Named("PlayerPicker").FindChild("Shown")->activeSelf());
  EXPECT_FALSE(Named("Owl").GetComponent<engine::Button>()->interactable) << "taken";

  Click("ButtonRemove");
  PassGrownUpGate();
  // Passing the gate only brings up the question; the removal waits for Yes.
  ASSERT_TRUE(ConfirmShown());
  ClickIn("Confirm", "ButtonYes");
  EXPECT_EQ(Roster().all().size(), 1u);
  EXPECT_EQ(Roster().current().id, Players::kFirst);
  EXPECT_EQ(h.EventsNamed("player_removed").at(0).Field("player"), "2");
  // Opens the file afresh, so the checks show what is on disk and not what the running game
  // remembers.
  engine::KeyValueStore reread(h.dataFolder() / engine::Engine::kStoreFileName, h.log());
  EXPECT_TRUE(reread.KeysStartingWith("player.2.").empty()) << "their bests went with them";
  EXPECT_EQ(reread.GetInt(TimeMode::kHighScoreKey), 300);

  // Player one is emptied, not removed.
  Click("AddPlayer");
  // Player one is current again, so the same steps now fall on the one player who has to stay.
  Click("ButtonRemove");
  PassGrownUpGate();
  ClickIn("Confirm", "ButtonYes");
  EXPECT_EQ(Roster().all().size(), 1u);
  EXPECT_EQ(TimeMode::GetHighScoreTimeMode(), 0);
}

// The grown-up types a name: Enter keeps it, the back key and Cancel leave the old one, and
// an empty name calls the player by the animal's name again. The name is never logged.
TEST_F(PlayersAndGateTest, NamingAPlayerWithTheKeyboard) {
  OpenNameEntry();
  ASSERT_TRUE(Entry().open());
  EXPECT_TRUE(Keyboard().textEntry()) << "the window takes typing now";
  EXPECT_EQ(Text("NameEntry", "Hint"), "Left empty, the name is Fox");
  // The pieces are handled in the order queued, within one step: "Mi", "Mix", back to "Mi", then
  // "Mia Sofia".
  Keyboard().QueueText("Mi");
  Keyboard().QueueText("x");
  Keyboard().QueueTextErase();
  Keyboard().QueueText("a Sofia");
  h.Step();
  // The bar at the end is the cursor and belongs to the label alone; typed() gives the name
  // without it.
  EXPECT_EQ(Text("Field", "Text"), "Mia Sofia|");
  h.ClearEvents();
  Keyboard().QueueTextEnter();
  h.Step();
  EXPECT_FALSE(Entry().open());
  EXPECT_FALSE(PickerShown());
  EXPECT_FALSE(Keyboard().textEntry());
  EXPECT_EQ(Roster().current().name, "Mia Sofia");
  EXPECT_EQ(Named("PlayerName").GetComponent<engine::TextLabel>()->text, "Playing: Mia Sofia");
  const auto named = h.EventsNamed("player_named");
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].Field("player"), "1");
  // Looks through every field logged since the clear, which takes in the naming itself.
  for (const auto& event : h.events()) {
    for (const auto& [key, value] : event.fields)
      EXPECT_EQ(value.find("Mia"), std::string::npos) << event.name << "." << key;
  }

  // The old name comes back to be edited; the back key and Cancel leave it as it was.
  enum class Leave { kBackKey, kCancelButton, kShade };
  for (const Leave leave : {Leave::kBackKey, Leave::kCancelButton, Leave::kShade}) {
    SCOPED_TRACE(static_cast<int>(leave));
    // In the first round the picker is closed, since Enter closed it with the entry; later it is
    // still open, and the helper goes straight to the name button.
    OpenNameEntry();
    ASSERT_TRUE(Entry().open());
    EXPECT_EQ(Entry().typed(), "Mia Sofia");
    h.ClearEvents();
    Keyboard().QueueText(" Lee");
    // The key is sent in the same step as the typed text, while the two clicks come a step after
    // it, so leaving is tried both ways.
    if (leave == Leave::kBackKey)
      h.PressKey(engine::Key::kBack);
    h.Step();
    if (leave == Leave::kCancelButton)
      ClickIn("NameEntry", "ButtonCancel");
    if (leave == Leave::kShade)
      ClickIn("NameEntry", "Shade");
    h.Step();
    EXPECT_FALSE(Entry().open());
    EXPECT_FALSE(Keyboard().textEntry());
    EXPECT_TRUE(PickerShown()) << "only the entry closes";
    EXPECT_FALSE(h.engine().application().quitRequested()) << "the back key stays the entry's";
    EXPECT_EQ(Roster().current().name, "Mia Sofia");
    EXPECT_TRUE(h.EventsNamed("player_named").empty());
  }

  // Erased to nothing and kept with OK: the player is the fox again, and the name is gone.
  Click("ButtonName");
  PassGrownUpGate();
  h.Step();
  // The name has 9 characters, so the last 3 of the 12 erasures meet an empty box and must change
  // nothing.
  for (int i = 0; i < 12; ++i)
    Keyboard().QueueTextErase();
  h.Step();
  EXPECT_EQ(Text("Field", "Text"), "|");
  ClickIn("NameEntry", "ButtonOk");
  EXPECT_EQ(Roster().current().name, "");
  EXPECT_EQ(Named("PlayerName").GetComponent<engine::TextLabel>()->text, "Playing: Fox");
  engine::KeyValueStore reread(h.dataFolder() / engine::Engine::kStoreFileName, h.log());
  // An empty name is not stored as an empty value: its keys leave the file.
  EXPECT_TRUE(reread.KeysStartingWith("player.1.name.").empty());
}

// What the box keeps of what is typed, piece by piece ("\b" is Backspace).
TEST_F(PlayersAndGateTest, TheBoxKeepsOneCleanLineOfAtMost32Characters) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string typed;
  };
  const std::string a31(31, 'a');
  // The limit of 32 counts characters, not bytes: 31 letters and one two-byte letter fill the box
  // with 33 bytes, and the second such letter is left out whole. A run of spaces is joined across
  // pieces too, so "  a  " and " b" give "a b".
  const Case cases[] = {
      {"forty letters", {std::string(40, 'a')}, std::string(32, 'a')},
      {"a letter past the longest is refused", {a31 + " ", "b"}, a31 + " "},
      {"two-byte letters at the cut", {a31 + "\xc3\xa9\xc3\xa9"}, a31 + "\xc3\xa9"},
      {"control characters go, a tab is a space", {"a\x01", "\tb\x1b"}, "a b"},
      {"a run of spaces is one, none at the start", {"  a  ", " b"}, "a b"},
      {"Backspace takes a whole character", {"a\xf0\x9f\x90\x9c", "\b"}, "a"},
  };
  OpenNameEntry();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Entry().open());
    // The entry stays open between cases, and 40 erasures are more than the 32 characters it can
    // hold, so each case starts empty.
    for (int i = 0; i < 40; ++i)
      Entry().Erase();
    for (const std::string& piece : c.pieces) {
      // The marker stands for the erase key and is not queued as text.
      if (piece == "\b")
        Keyboard().QueueTextErase();
      else
        Keyboard().QueueText(piece);
    }
    h.Step();
    EXPECT_EQ(Entry().typed(), c.typed);
  }
}

// A name survives a restart and shows on the home screen, the result screen and the family
// board; the board keeps the player's scores under the animal's name, so naming loses none. The
// store file stays one an older game reads without a fault.
TEST_F(PlayersAndGateTest, ANameIsKeptAndShownEverywhereAfterARestart) {
  Click("AddPlayer");
  ClickIn("PlayerPicker", "Owl");
  OpenNameEntry();
  const std::string name = "Alexandra Sophia Wilhelmina Rose";  // 32 characters
  // The name fills the box exactly, so the whole of " Smith" is refused.
  Keyboard().QueueText(name + " Smith");
  Keyboard().QueueTextEnter();
  h.Step();
  ASSERT_EQ(Roster().current().name, name);

  // Clears the process-wide state as a real restart would, so what the second run knows has to
  // come from the file.
  ResetProcessState();
  {
    // Shares the first run's data folder, and with it the store file. The fixture's helpers look
    // in the first scene, so this block searches the new one itself.
    engine::testing::Harness next({.seed = 2, .dataFolder = h.dataFolder()});
    next.engine().SetImageEncoder(std::make_unique<sdl::PngEncoder>());
    BuildGameScene(next.scene(), assets);
    next.Start();
    next.Step();
    EXPECT_TRUE(next.LinesAtLeast(engine::LogLevel::kWarning).empty())
        << "the file has no line an older game takes for damage";
    Players& players = *Players::Instance();
    // The choice of player survives the restart as well as the name.
    ASSERT_EQ(players.current().id, 2);
    EXPECT_EQ(players.current().name, name);
    EXPECT_EQ(next.scene().Find("PlayerName")->GetComponent<engine::TextLabel>()->text,
              "Playing: " + name);
    // Set after the reset, and for the new scene's result screen.
    GameOverPanel::currentGameOverSummary = {GameOverType::TIME, 12};
    Korvel::PanelController::Instance()->ClosePanel(PanelId::HomePanel);
    Korvel::PanelController::Instance()->OpenPanel(PanelId::GameOverPanel);
    next.StepSeconds(0.5);
    EXPECT_EQ(next.scene()
                  .Find("GameOverPanel")
                  ->FindChild("Name")
                  ->GetComponent<engine::TextLabel>()
                  ->text,
              name);
    const auto& family = CloudOnceServices::Instance().client().family();
    ASSERT_EQ(family.size(), 2u);
    // The two names part here: the given one is for show, while the row is still found by the
    // animal's. Player one has no given name, so the animal's is shown.
    EXPECT_EQ(family[1].shownName, name);
    EXPECT_EQ(family[1].rowName, "Owl");
    EXPECT_EQ(family[0].shownName, "Fox");
    next.engine().Quit();
  }
  // The second run has ended with the block above, and its statics must not reach the tests that
  // follow.
  ResetProcessState();
}

}  // namespace
