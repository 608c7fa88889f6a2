// The mode chooser and the selection page: where their buttons and the back key lead, the
// game type they leave set, the menu music, and the stored choice keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/menus/selection_page.h"
#include "platform/engine/io/key_value_store.h"
#include "tests/game/menus/menu_test_scene.h"

namespace {

using Korvel::GamePlayType;
using Korvel::PanelId;

class ModesAndSelectionPanelTest : public MenuSceneTest {
 protected:
  ModesAndSelectionPanelTest() {
    Load(PanelId::ModesPanel);
    AudioManager::Instance()->PlayBGM("menu-bg");
    h.StepSeconds(0.3);  // the fade-in
  }
  // Long enough for the fade to black and the next panel's opening.
  void Leave() { h.StepSeconds(0.3 + 2.0 / 60); }
};

TEST_F(ModesAndSelectionPanelTest,
       ButtonsOpenTheirScreensSetTheGameTypeAndStopMusicOnlyForTheTimedGame) {
  struct Case {
    const char* button;
    GamePlayType before;
    PanelId opens;
    GamePlayType after;
    bool musicGoesOn;
  };
  // Where a button sets the type, the type before differs from the one after; for the timed game
  // and the back button both are equal, which shows they leave it alone.
  const Case cases[] = {
      {"ButtonTimeMode", GamePlayType::Kid, PanelId::TimeModePanel, GamePlayType::Kid, false},
      {"ButtonSurvivalMode", GamePlayType::Kid, PanelId::SelectionPanel, GamePlayType::Survival,
       true},
      {"ButtonKidMode", GamePlayType::Survival, PanelId::SelectionPanel, GamePlayType::Kid, true},
      {"ButtonBack", GamePlayType::Survival, PanelId::HomePanel, GamePlayType::Survival, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    GlobalVariable::currentGameType = c.before;
    // The timed game stops the music, so each case starts it again, before the events are cleared,
    // so that only the click's sound is counted.
    AudioManager::Instance()->PlayBGM("menu-bg");
    h.ClearEvents();
    Click(c.button);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"button"});
    EXPECT_EQ(GlobalVariable::currentGameType, c.after);
    EXPECT_EQ(Music().has_value(), c.musicGoesOn);
    Leave();
    EXPECT_TRUE(Controller().IsPanelOpen(c.opens));
    EXPECT_FALSE(Controller().IsPanelOpen(PanelId::ModesPanel));
    // Goes back to the chooser through the controller, not a button, and waits out its fade-in for
    // the next case.
    Controller().ClosePanel(c.opens);
    Controller().OpenPanel(PanelId::ModesPanel);
    h.StepSeconds(0.3);
  }
}

TEST_F(ModesAndSelectionPanelTest, TheBackKeyStepsBackFromEitherPanel) {
  h.PressKey(engine::Key::kBack);
  h.Step();
  Leave();
  EXPECT_TRUE(Controller().IsPanelOpen(PanelId::HomePanel));
  EXPECT_FALSE(Controller().IsPanelOpen(PanelId::ModesPanel));

  Controller().ClosePanel(PanelId::HomePanel);
  OpenSelection(GamePlayType::Survival);
  h.StepSeconds(0.3);
  h.PressKey(engine::Key::kBack);
  h.Step();
  Leave();
  EXPECT_TRUE(Controller().IsPanelOpen(PanelId::ModesPanel));
  EXPECT_FALSE(Controller().IsPanelOpen(PanelId::SelectionPanel));
}

TEST_F(ModesAndSelectionPanelTest, StartStopsTheMusicThenOpensTheGameOfTheCurrentType) {
  struct Case {
    GamePlayType type;
    // Empty means that Start opens nothing: the button sounds, but the music and the page stay.
    std::optional<PanelId> opens;
  };
  for (const Case& c :
       {Case{GamePlayType::Survival, PanelId::SurvivalMode},
        Case{GamePlayType::Kid, PanelId::KidMode}, Case{GamePlayType::Time, std::nullopt}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Controller().ClosePanel(PanelId::ModesPanel);
    // Sets the game type before the page opens, and Start then picks the game by it.
    OpenSelection(c.type);
    h.StepSeconds(0.3);
    AudioManager::Instance()->PlayBGM("menu-bg");
    h.ClearEvents();
    Click("ButtonStart");
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"button"});
    EXPECT_EQ(Music().has_value(), !c.opens) << "the music stops at the press";
    Leave();
    EXPECT_EQ(Controller().IsPanelOpen(PanelId::SelectionPanel), !c.opens);
    if (c.opens) {
      EXPECT_TRUE(Controller().IsPanelOpen(*c.opens));
      Controller().ClosePanel(*c.opens);
    }
    // Needed after the Time case, where Start has left the page open.
    CloseSelection();
  }
}

TEST(SelectionPageKeys, KeyIsTheGameTypeThenTheElementName) {
  struct Case {
    GamePlayType type;
    ELementType element;
    const char* key;
  };
  // Any type here but Survival takes the "kids" prefix, so Time shares the kids' keys.
  const Case cases[] = {
      {GamePlayType::Survival, ELementType::bg, "survivals-bg"},
      {GamePlayType::Survival, ELementType::food, "survivals-food"},
      {GamePlayType::Survival, ELementType::music, "survivals-music"},
      {GamePlayType::Kid, ELementType::bg, "kids-bg"},
      {GamePlayType::Kid, ELementType::food, "kids-food"},
      {GamePlayType::Kid, ELementType::music, "kids-music"},
      {GamePlayType::Time, ELementType::music, "kids-music"},
  };
  for (const Case& c : cases) {
    GlobalVariable::currentGameType = c.type;
    EXPECT_EQ(SelectionPage::GetPlayerPrefSelectedElement(c.element), c.key);
  }
}

TEST(SelectionPageKeys, AChoiceReadsOneUntilStoredAndIsOnDiskAtOnce) {
  engine::testing::Harness h;
  // Nothing is stored yet, so this is the default choice, 1.
  EXPECT_EQ(SelectionPage::GetSavedElementData("kids-bg"), 1);
  SelectionPage::SetSavedElementData("kids-bg", 3);
  EXPECT_EQ(SelectionPage::GetSavedElementData("kids-bg"), 3);
  EXPECT_FALSE(h.engine().store().dirty());
  // A second store on the same file reads what was written, not what the first holds in memory.
  engine::KeyValueStore reloaded(h.engine().store().path(), h.log());
  EXPECT_EQ(reloaded.GetInt("kids-bg"), 3);
}

}  // namespace
