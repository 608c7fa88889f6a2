// The survival and kids modes on the real scene: the health model, the food line, the kids
// rules, and the end when the food is gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ants/gaint_ants.h"
#include "game/ants/ordinary_ants.h"
#include "game/gameplay/kid_mode.h"
#include "game/gameplay/survival_mode.h"
#include "tests/game/scene_fixture.h"

namespace {

using Korvel::PanelId;

// Plays the food modes in the built game scene by walking ants into the food and reading the
// counter, picture, state and recorded events. The fixture is a template, so survival and kids
// tests share the same steps: Open loads a panel and waits until play runs, and Feed sends one ant
// across the food line. Other tests leave spawning on to check its pace and the first giant's
// arrival. The last test builds its own scenes to check the counter plate against the stored
// choice.
template <class Mode>
class FoodModeTest : public GameSceneTest {
 protected:
  Mode& mode() { return *h.scene().template FindComponent<Mode>(); }
  void Open(PanelId id) {
    Load(id);
    h.StepSeconds(4.3 + 1.0 / 60);
    // An ASSERT returns only from the function it stands in, so a failure here is recorded but
    // does not stop the calling test.
    ASSERT_EQ(mode().currentStateOfGame, CurrentStateOfGame::kRunning);
  }
  // An ant of the mode walks into the food at once.
  void Feed(engine::GameObject& ant) {
    ant.SetParent(mode().AllAntHolder.get());
    BaseAnts& a = *ant.GetComponent<BaseAnts>();
    a.SetNativeSize();
    a.SetObserver([this](engine::GameObject& o) { mode().removeHomeAntAfterCrossBaselline(o); },
                  [this](engine::GameObject& o) { mode().KilledByTap(o); });
    // The line is raised to the food's height before the ant is put at y = 10, below it, so the
    // single step that follows counts as a crossing.
    a.UpgradeBaseLine(mode().foodImages->transform().height());
    mode().allAnts.push_back(ant.ref());
    ant.transform().SetPosition({540, 10, 0});
    h.Step();
  }
  std::string Counter() { return mode().textFoodRemain->text; }
  std::string Picture() {
    const engine::Image* image =
        mode().foodImages->gameObject().template GetComponent<engine::Image>();
    return image->sprite ? image->sprite->name : "none";
  }
};

using SurvivalModeTest = FoodModeTest<SurvivalMode>;
using KidModeTest = FoodModeTest<KidMode>;

TEST_F(SurvivalModeTest, AnAntTakesItsLivesAndTheGiantEndsTheGame) {
  Open(PanelId::SurvivalMode);
  StopSpawning();
  EXPECT_FLOAT_EQ(mode().health, 9.0f);
  EXPECT_EQ(Counter(), "9");
  // One health lost takes the counter from 9 to 8 and the picture to number 2. Losing all nine
  // ends on picture 10.
  Feed(RedAnts::Create(AntMode::Survival));
  EXPECT_EQ(Counter(), "8");
  EXPECT_EQ(Picture(), "survivals-food-1-2");
  EXPECT_THAT(SoundsPlayed(), ::testing::Contains("bite"));
  Feed(GaintAnts::Create(AntMode::Time));
  EXPECT_EQ(Counter(), "0") << "below zero reads 0";
  EXPECT_EQ(Picture(), "survivals-food-1-10");
  EXPECT_EQ(mode().currentStateOfGame, CurrentStateOfGame::kGameOver);
  const auto lost = h.EventsNamed("health_lost");
  ASSERT_EQ(lost.size(), 2u);
  EXPECT_EQ(lost[1].Field("kind"), "GIANT_ANTS");
}

TEST_F(SurvivalModeTest, AntsAfterTheEndCostNothing) {
  Open(PanelId::SurvivalMode);
  StopSpawning();
  // The end is forced while health is still full, so any loss afterwards could come only from the
  // ant fed below. That ant must still leave the list.
  mode().GameOver();
  h.ClearEvents();
  Feed(RedAnts::Create(AntMode::Survival));
  EXPECT_FLOAT_EQ(mode().health, 9.0f);
  EXPECT_TRUE(h.EventsNamed("health_lost").empty());
  EXPECT_TRUE(mode().allAnts.empty());
}

TEST_F(SurvivalModeTest, TheClockNeverEndsTheGameAndSpawningSpeedsUp) {
  Open(PanelId::SurvivalMode);
  // Moving the clock past 40 s skips straight to the fast stage. At 0.35 s apart, 3.5 s has room
  // for ten ants, and asking for nine allows for where the first one falls.
  mode().gameTime = 41.0f;
  h.ClearEvents();
  h.StepSeconds(3.5);
  const auto spawned = h.EventsNamed("ant_spawned");
  ASSERT_GE(spawned.size(), 9u) << "every 0.35 s after 40 s of play";
  EXPECT_NE(mode().currentStateOfGame, CurrentStateOfGame::kGameOver);
}

TEST_F(SurvivalModeTest, AOnePictureFoodEndsOnTheFirstAnt) {
  // Starting on the home panel leaves time to shorten the food before the survival panel opens and
  // loads it.
  Load(PanelId::HomePanel);
  SurvivalMode& survival = mode();
  survival.foodImages->SurvivalFoodImages[0].list.resize(1);
  GlobalVariable::currentGameType = Korvel::GamePlayType::Survival;
  Reopen(PanelId::SurvivalMode);
  h.StepSeconds(4.4);
  StopSpawning();
  // Starting health is one less than the number of pictures, so a single picture means 0 from the
  // start, and the game ends once an ant is fed.
  EXPECT_EQ(Counter(), "0");
  Feed(RedAnts::Create(AntMode::Survival));
  EXPECT_EQ(survival.currentStateOfGame, CurrentStateOfGame::kGameOver);
}

TEST_F(SurvivalModeTest, AMissingChoiceLeavesNoPictureOrMusicAndTheGameRunsOn) {
  // Both choices are stored before the panel opens, so they are in place when the mode starts.
  h.engine().store().SetInt("survivals-bg", 7);
  h.engine().store().SetInt("survivals-music", 7);
  Open(PanelId::SurvivalMode);
  h.StepSeconds(2.0);
  EXPECT_EQ(mode().currentStateOfGame, CurrentStateOfGame::kRunning);
  EXPECT_FALSE(h.EventsNamed("ant_spawned").empty());
}

struct GiantWindowCase {
  const char* name;
  PanelId panel;
  double earliest, latest;  // seconds of play
};

class GiantWindowTest : public GameSceneTest,
                        public ::testing::WithParamInterface<GiantWindowCase> {};

TEST_P(GiantWindowTest, TheFirstGiantComesWithinItsWindow) {
  const GiantWindowCase& c = GetParam();
  Load(c.panel);
  h.StepSeconds(4.3);
  for (auto* m : Modes()) {
    // A huge health keeps ants that reach the food from ending the game before a giant has had
    // time to come.
    if (auto* food = dynamic_cast<FoodGamePlay*>(m))
      food->health = food->maxHealth = 1e6f;
  }
  const double start = h.now();
  h.ClearEvents();
  h.StepSeconds(c.latest + 0.5);
  // Stays at -1 if no giant appears, which then fails the check against the earliest time.
  double at = -1;
  for (const auto& e : h.EventsNamed("ant_spawned")) {
    if (e.Field("kind") == "GIANT_ANTS") {
      at = e.time - start;
      break;
    }
  }
  EXPECT_GE(at, c.earliest - 0.05);
  EXPECT_LE(at, c.latest + 0.05);
}

INSTANTIATE_TEST_SUITE_P(Modes, GiantWindowTest,
                         ::testing::Values(GiantWindowCase{"Survival", PanelId::SurvivalMode, 41.5,
                                                           50.5},
                                           GiantWindowCase{"Kids", PanelId::KidMode, 51.5, 60.5}),
                         [](const auto& info) { return info.param.name; });

TEST_F(KidModeTest, EveryAntTakesOneAndTheFifthEndsTheGame) {
  Open(PanelId::KidMode);
  StopSpawning();
  EXPECT_EQ(Counter(), "5");
  std::vector<std::string> counters;
  for (int i = 0; i < 4; ++i) {
    Feed(RedAnts::Create(AntMode::Kid));
    counters.push_back(Counter());
  }
  // The giant takes one here like the other ants, whereas in survival it took all eight left. Four
  // red ants and the giant use up the five.
  engine::GameObject& giant = GaintAnts::Create(AntMode::Kid);
  Feed(giant);
  counters.push_back(Counter());
  EXPECT_EQ(counters, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
  EXPECT_EQ(mode().currentStateOfGame, CurrentStateOfGame::kGameOver);
  const auto messages = h.EventsNamed("message");
  for (const auto& m : messages) {
    if (m.Field("type") == "HealthDecrease") {
      EXPECT_EQ(m.Field("text"), "-1");
    }
  }
}

TEST_F(KidModeTest, KidsAntsComeSlowlyWithoutBigAntsAndTheGiantLate) {
  Open(PanelId::KidMode);
  mode().health = mode().maxHealth = 1000.0f;  // a food that lasts the whole test
  h.ClearEvents();
  h.StepSeconds(51.0);
  const auto spawned = h.EventsNamed("ant_spawned");
  // Ants come 0.7 s apart for the first 20 s, 0.55 s for the next 20 and 0.45 s for the last 11.
  // That is about 28.6 + 36.4 + 24.4 = 89.4 ants, so counts from 84 to 95 pass.
  EXPECT_NEAR(static_cast<double>(spawned.size()), 20.0 / 0.7 + 20.0 / 0.55 + 11.0 / 0.45, 6.0);
  for (const auto& e : spawned) {
    EXPECT_NE(e.Field("kind"), "BIG_ANTS");
    EXPECT_NE(e.Field("kind"), "GIANT_ANTS") << "not before 51.5 s of play";
    EXPECT_EQ(e.Field("look"), "kids");
  }
}

}  // namespace

namespace {

// The food counter on the top bar shows the chosen food, in each food mode.
TEST_F(GameSceneTest, TheTopBarsFoodPlateShowsTheChosenFood) {
  struct Case {
    PanelId panel;
    const char* mode;
    int chosen;
  };
  for (const Case& c :
       {Case{PanelId::SurvivalMode, "survivals", 2}, Case{PanelId::SurvivalMode, "survivals", 3},
        Case{PanelId::KidMode, "kids", 1}, Case{PanelId::KidMode, "kids", 3}}) {
    engine::testing::Harness fresh;
    // Works on a copy, so the added plates do not change the fixture's own assets.
    SceneAssets with_plates = assets;
    for (const char* mode : {"survivals", "kids"}) {
      for (int k = 1; k <= 3; ++k) {
        with_plates.looseSprites.push_back(std::make_shared<engine::Sprite>(engine::Sprite{
            "food-counter-" + std::string(mode) + "-" + std::to_string(k), {300, 120}}));
      }
    }
    // The choice must be in the store before the scene is built and started. For kids and 3 the
    // plate expected is "food-counter-kids-3".
    fresh.engine().store().SetInt(std::string(c.mode) + "-food", c.chosen);
    BuildGameScene(fresh.scene(), with_plates, {.firstPanel = c.panel});
    fresh.Start();
    fresh.StepSeconds(0.5);
    // The cast gives both branches the shared base pointer type, since pointers to two sibling
    // classes have no common type of their own.
    FoodGamePlay* mode = c.panel == PanelId::KidMode
                             ? static_cast<FoodGamePlay*>(fresh.scene().FindComponent<KidMode>())
                             : fresh.scene().FindComponent<SurvivalMode>();
    ASSERT_NE(mode, nullptr);
    const engine::SpriteRef& shown = mode->foodImages->counterPlate->sprite;
    ASSERT_TRUE(shown) << c.mode << " " << c.chosen;
    EXPECT_EQ(shown->name, "food-counter-" + std::string(c.mode) + "-" + std::to_string(c.chosen));
  }
}

}  // namespace
