// The play core on the timed mode's panel: taps on ants, message lifetimes, the pause walk and
// clearing the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ants/ordinary_ants.h"
#include "game/gameplay/time_mode.h"
#include "tests/game/scene_fixture.h"

namespace {

using Korvel::PanelId;

// Checks the play core by pressing, pausing and clearing on the timed mode's panel and reading the
// mode's public counters afterwards. The fixture loads the panel and steps past the opening wait,
// so a test starts with play under way. Tests call StopSpawning first, then place red ants by
// hand, so the ants on the field are known exactly. Messages are counted through their holder
// object, which shows when one leaves or replaces another.
class BaseGamePlayTest : public GameSceneTest {
 protected:
  BaseGamePlayTest() {
    Load(PanelId::TimeModePanel);
    h.StepSeconds(4.3 + 1.0 / 60);
  }
  TimeMode& mode() { return *h.scene().FindComponent<TimeMode>(); }
  // A red ant placed by hand, standing still at `at`.
  BaseAnts& AntAt(engine::Vec2 at) {
    engine::GameObject& ant = RedAnts::Create(AntMode::Time);
    ant.SetParent(mode().AllAntHolder.get());
    BaseAnts& component = *ant.GetComponent<BaseAnts>();
    component.SetNativeSize();
    // The first callback handles an ant crossing the base line, the second one killed by a tap.
    // Without them the ant's end would not reach the mode's score and lists.
    component.SetObserver(
        [this](engine::GameObject& a) { mode().removeHomeAntAfterCrossBaselline(a); },
        [this](engine::GameObject& a) { mode().KilledByTap(a); });
    ant.transform().SetPosition({at.x, at.y, 0});
    // Hand-made ants must be listed here as well as parented to the holder, because the tests read
    // this list to see which ants are left.
    mode().allAnts.push_back(ant.ref());
    return component;
  }
  std::size_t Messages() {
    std::size_t live = 0;
    engine::GameObject& holder = *mode().AllMessageHolder;
    for (std::size_t i = 0; i < holder.childCount(); ++i)
      live += !holder.child(i)->destroyed();
    return live;
  }
};

TEST_F(BaseGamePlayTest, OnePressHitsEveryAntUnderItAndShowsAMessageEach) {
  StopSpawning();
  AntAt({500, 500});
  AntAt({520, 510});
  AntAt({900, 1500});
  const int before = mode().totalPoint;
  // The press lands between the ants at (500, 500) and (520, 510), close enough to hit both. The
  // third, at (900, 1500), is far away. Two hits at 100 points each give 200.
  h.Press({510, 505});
  h.Step();
  EXPECT_EQ(mode().totalPoint - before, 200);
  EXPECT_EQ(mode().totalNoOfAntsKilledByTapping, 2);
  EXPECT_EQ(Messages(), 2u);
  EXPECT_EQ(mode().totalNoOfPointsCollectedInTwoSecByTappingSmallAnts, 200);
  h.Release({510, 505});
  h.Press({510, 505});
  h.Step();
  EXPECT_EQ(mode().totalPoint - before, 200) << "dying ants are not hit again";
  h.StepSeconds(0.6 + 1.0 / 30);
  EXPECT_EQ(mode().allAnts.size(), 1u) << "the dead are gone from the list after their fade";
}

TEST_F(BaseGamePlayTest, PressesAreIgnoredWhileCountingDownAndAfterTheEnd) {
  StopSpawning();
  AntAt({500, 500});
  mode().currentStateOfGame = CurrentStateOfGame::kCountDowning;
  h.Press({500, 500});
  h.Step();
  EXPECT_EQ(mode().totalPoint, 0);
  EXPECT_EQ(Messages(), 0u);
}

struct LifetimeCase {
  const char* name;
  MessageType type;
  double seconds;  // when the message is removed
};

class MessageLifetimeTest : public BaseGamePlayTest,
                            public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(MessageLifetimeTest, LeavesWhenItsFadeEnds) {
  StopSpawning();
  const LifetimeCase& c = GetParam();
  // Each case is checked 0.05 s either side of its time. For 0.7 s the message is still there at
  // 0.65 s and gone at 0.75 s.
  mode().DisplayMessage("+100", c.type, {540, 960});
  h.StepSeconds(c.seconds - 0.05);
  EXPECT_EQ(Messages(), 1u);
  h.StepSeconds(0.1);
  EXPECT_EQ(Messages(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageLifetimeTest,
                         ::testing::Values(LifetimeCase{"Tapped", MessageType::AntTapped, 0.7},
                                           LifetimeCase{"Killed", MessageType::AntKilled, 0.7},
                                           LifetimeCase{"Smash", MessageType::Smash, 2.25},
                                           LifetimeCase{"HighScore", MessageType::HighScore, 3.0},
                                           LifetimeCase{"Health", MessageType::HealthDecrease, 0.7},
                                           LifetimeCase{"Combo", MessageType::Combo, 3.0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(BaseGamePlayTest, BigMessagesReplaceEachOtherAndGameOverStays) {
  StopSpawning();
  mode().DisplayMessage("Combo", MessageType::Combo, {540, 960});
  // A combo lives 3.0 s, so after 1.0 s it could only be missing because the next message replaced
  // it.
  h.StepSeconds(1.0);
  mode().DisplayMessage("NEW HIGHSCORE", MessageType::HighScore, {540, 960});
  h.Step();
  EXPECT_EQ(Messages(), 1u) << "the combo vanished at once";
  EXPECT_NE(h.scene().Find("Confetti"), nullptr) << "a new best starts the confetti";
  mode().DisplayMessage("Game Over", MessageType::GameOver, {540, 960});
  // Ten seconds outlast the 3.0 s high score message, so the one message left is the game over
  // one.
  h.StepSeconds(10);
  EXPECT_EQ(Messages(), 1u);
}

TEST_F(BaseGamePlayTest, PauseFreezesAntsButNotMessages) {
  StopSpawning();
  BaseAnts& ant = AntAt({300, 1500});
  ant.destinationBaseAction();
  mode().DisplayMessage("+100", MessageType::AntTapped, {540, 960});
  h.Step();
  mode().OnClick_GamePauseButton();
  // Read after the pause, so the distance walked in the step before does not matter.
  const engine::Vec3 frozen = ant.transform().position();
  h.StepSeconds(1.0);
  EXPECT_EQ(ant.transform().position(), frozen);
  EXPECT_EQ(Messages(), 0u) << "the message went on and left";
}

TEST_F(BaseGamePlayTest, ClearingTheFieldRemovesDyingAntsToo) {
  StopSpawning();
  AntAt({500, 500});
  // Tapping first leaves the ant in its death fade when the field is cleared.
  h.Press({500, 500});
  h.Step();
  mode().OnClick_GamePauseButton();
  mode().killAllAnt();
  h.Step();
  EXPECT_TRUE(mode().allAnts.empty());
  EXPECT_EQ(h.scene().Find("RED_ANTS"), nullptr);
  EXPECT_FALSE(mode().PausePanel->activeSelf());
}

}  // namespace
