// The timed mode on the real scene: its timeline, taps, combos, bonus clocks, pause and the
// end of the game, stepped at a fixed 1/60 s.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/gameplay/time_mode.h"
#include "game/menus/game_over_panel.h"
#include "game/scene/game_scene.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/testing/harness.h"
#include "tests/game/scene_fixture.h"

namespace {

using Korvel::PanelId;

// Plays the timed mode by stepping a harness and comparing labels, state, sounds and stored values
// with what the rules demand. The fixture opens the panel, so a test begins at the fade-in, and
// one that needs running play calls StartGame first. Tests then write the mode's own fields, such
// as gameTime or totalPoint, to land just before the moment of interest, and let a clock tick or
// an UpdateData call carry the change through. A stored best is written before Reopen, so that the
// game that follows starts with it.
class TimeModeTest : public GameSceneTest {
 protected:
  TimeModeTest() { Load(PanelId::TimeModePanel); }
  // Looked up afresh on each call, so no reference is held across a Reopen.
  TimeMode& mode() { return *h.scene().FindComponent<TimeMode>(); }
  std::string TimeLabel() { return mode().textTimeRemain->text; }
  std::string Countdown() { return mode().startTimeCounter->text; }
  // Runs until the countdown has ended and the game runs (0.3 s fade + 4 s countdown).
  void StartGame() {
    // One frame more than the 4.3 s timeline, as a margin. The ASSERT below leaves this helper
    // alone: on failure the calling test still runs on.
    h.StepSeconds(4.3 + 1.0 / 60);
    ASSERT_EQ(mode().currentStateOfGame, CurrentStateOfGame::kRunning);
  }
};

TEST_F(TimeModeTest, TimelineFromActivationToTheFirstSecond) {
  EXPECT_EQ(TimeLabel(), "01:00");
  EXPECT_EQ(mode().textScore->text, "0");
  EXPECT_EQ(Countdown(), "") << "the countdown waits for the fade-in";
  h.StepSeconds(0.3);
  EXPECT_EQ(Countdown(), "3");
  h.StepSeconds(1.0);
  EXPECT_EQ(Countdown(), "2");
  h.StepSeconds(2.0);
  // The countdown changes once a second: "3" at 0.3 s, "2" at 1.3 s, "Tap!" at 3.3 s. "Tap!" still
  // belongs to the countdown, and play starts at 4.3 s.
  EXPECT_EQ(Countdown(), "Tap!");
  EXPECT_EQ(mode().currentStateOfGame, CurrentStateOfGame::kCountDowning);
  h.StepSeconds(1.0);
  EXPECT_EQ(mode().currentStateOfGame, CurrentStateOfGame::kRunning);
  EXPECT_TRUE(mode().allAnts.empty());
  h.StepSeconds(0.5);
  EXPECT_EQ(mode().allAnts.size(), 1u) << "the first ant comes 0.5 s after the start";
  // The label moves on whole seconds of play, so half a second in it still shows the full minute.
  EXPECT_EQ(TimeLabel(), "01:00");
  h.StepSeconds(0.5);
  EXPECT_EQ(TimeLabel(), "00:59");
  EXPECT_TRUE(Music().has_value());
}

TEST_F(TimeModeTest, TheEndPictureGameOverMessageAndResultScreen) {
  StartGame();
  // One second left, so the next clock tick ends the game.
  mode().gameTime = 1.0f;
  h.StepSeconds(1.0);
  EXPECT_EQ(mode().currentStateOfGame, CurrentStateOfGame::kGameOver);
  // The picture is checked one frame after the end, in the gap before the message appears.
  h.Step();
  ASSERT_NE(GameOverPanel::gameplaySS, nullptr);
  EXPECT_EQ(GameOverPanel::gameplaySS->width(), 1080);
  EXPECT_EQ(GameOverPanel::gameplaySS->height(), 1056);
  EXPECT_FALSE(mode().currentBigText) << "the picture is taken before \"Game Over\"";
  h.StepSeconds(0.1);
  ASSERT_TRUE(mode().currentBigText);
  EXPECT_EQ(mode().currentBigText->text, "Game Over");
  h.StepSeconds(4.0 + 0.3);
  EXPECT_TRUE(Controller().IsPanelOpen(PanelId::GameOverPanel));
  EXPECT_FALSE(Controller().IsPanelOpen(PanelId::TimeModePanel));
  EXPECT_TRUE(mode().allAnts.empty());
}

TEST_F(TimeModeTest, LabelRuleAndTheLastFiveSeconds) {
  StartGame();
  mode().gameTime = 10.0f;
  h.StepSeconds(1.0);
  EXPECT_EQ(TimeLabel(), "00:09");
  mode().gameTime = 6.0f;
  // Drops the events of the tick from 10 to 9, so the sound found below belongs to the tick from 6
  // to 5.
  h.ClearEvents();
  h.StepSeconds(1.0);
  EXPECT_EQ(TimeLabel(), "00:05");
  EXPECT_THAT(SoundsPlayed(), ::testing::Contains("tiktik"));
}

TEST_F(TimeModeTest, TheLastSecondsShakeTheClockUnlessMotionIsCalm) {
  StartGame();
  mode().gameTime = 6.0f;
  // The counter runs on over the whole scene, so the test compares differences.
  const std::size_t before = h.tweens().shakesMade();
  h.StepSeconds(1.0);
  EXPECT_EQ(h.tweens().shakesMade(), before + 1);
  // Set in the middle of a game: the setting has to work from the next tick on, without reopening
  // the panel.
  h.engine().store().SetInt("CalmMotion", 1);
  h.ClearEvents();
  // Two more ticks, 5 to 4 and 4 to 3, both inside the range that would otherwise shake.
  h.StepSeconds(2.0);
  EXPECT_EQ(h.tweens().shakesMade(), before + 1) << "no shake while motion is calm";
  EXPECT_EQ(TimeLabel(), "00:03");
  EXPECT_THAT(SoundsPlayed(), ::testing::Contains("tiktik")) << "the tick still sounds";
}

// One row gives the points already gathered when the game starts running, the ticks to let pass
// and the bonus expected after them.
struct ComboCase {
  const char* name;
  int indicator;  // clock ticks already counted towards the two-tick window
  int one_tick, two_tick;
  int ticks;
  int bonus;
  // Null where no bonus is due; the text is then not looked at.
  const char* shown;
};

class ComboTest : public TimeModeTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboTest, AwardsTheBonusOnTheClockTick) {
  const ComboCase& c = GetParam();
  StartGame();
  // The counters are filled in directly instead of tapping ants, which puts the totals exactly on
  // or just under a threshold.
  mode().twoSecIndicator = c.indicator;
  mode().totalNoOfPointsCollectedInOneSecByTappingAllAnts = c.one_tick;
  mode().totalNoOfPointsCollectedInTwoSecByTappingSmallAnts = c.two_tick;
  const int before = mode().totalPoint;
  h.StepSeconds(c.ticks * 1.0);
  EXPECT_EQ(mode().totalPoint - before, c.bonus);
  if (c.shown != nullptr) {
    ASSERT_TRUE(mode().currentBigText);
    EXPECT_EQ(mode().currentBigText->text, c.shown);
  }
}

// The thresholds are inclusive: 1500 points from all ants in one tick give 2000, and 2000 from
// small ants over two ticks give 1000, while 1499 and 1999 give nothing. With the indicator at 1,
// a single tick closes the two-tick window, so 1600 and 2400 earn both bonuses, 2000 + 1000 =
// 3000, but the text shown is "Super Combo".
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboTest,
    ::testing::Values(ComboCase{"SmallAntsOverTwoTicks", 0, 0, 2400, 2, 1000, "Combo"},
                      ComboCase{"SmallAntsNeedTheSecondTick", 0, 0, 2400, 1, 0, nullptr},
                      ComboCase{"AllAntsInOneTick", 0, 1500, 0, 1, 2000, "Super Combo"},
                      ComboCase{"SuperComboReplacesComboInOneTick", 1, 1600, 2400, 1, 3000,
                                "Super Combo"},
                      ComboCase{"BelowTheThresholds", 0, 1499, 1999, 2, 0, nullptr},
                      ComboCase{"ExactlyTheSmallAntThreshold", 0, 0, 2000, 2, 1000, "Combo"},
                      ComboCase{"ExactlyTheAllAntThreshold", 0, 1500, 0, 1, 2000, "Super Combo"}),
    [](const auto& info) { return info.param.name; });

TEST_F(TimeModeTest, BonusClockThresholdsFallToTenThousand) {
  StartGame();
  std::vector<int> thresholds;
  for (int i = 0; i < 7; ++i) {
    // Noted before the award lowers it. The sixth award happens at 10000 and the seventh entry is
    // 10000 again, which proves the floor.
    thresholds.push_back(mode().scoreLesserForTimeBonus);
    // Puts back the state a vanished clock leaves behind, so the next award is not held up by the
    // one before.
    mode().isTimeBonusAvailable = false;
    mode().UpdateData(static_cast<float>(mode().scoreLesserForTimeBonus));
  }
  EXPECT_EQ(thresholds, (std::vector<int>{15000, 14000, 13000, 12000, 11000, 10000, 10000}));
}

TEST_F(TimeModeTest, ClockStaysFourSecondsOfRunningPlayAndTapAddsFive) {
  StartGame();
  mode().UpdateData(15000.0f);
  ASSERT_TRUE(mode().timeBonus);
  h.StepSeconds(2.0);
  mode().OnClick_GamePauseButton();
  h.StepSeconds(10.0);
  EXPECT_TRUE(mode().timeBonus) << "the stay timer is frozen while paused";
  mode().OnClick_GameResumeButton();
  h.StepSeconds(4.0);
  ASSERT_TRUE(mode().timeBonus);
  // Read before the tap, because the clock object is gone afterwards.
  const engine::Vec2 at = mode().timeBonus->transform().position().xy();
  const float before = mode().gameTime;
  h.Press(at);
  // Press and release fall in separate frames, as with a real finger.
  h.Step();
  h.Release(at);
  h.Step();
  EXPECT_FALSE(mode().timeBonus);
  // The game time drops on the one-second tick and not per frame, so the frames of the tap leave
  // exactly five seconds added.
  EXPECT_FLOAT_EQ(mode().gameTime, before + 5.0f);
  // The first award lowered the threshold to 14000, so the same score is enough for a second
  // clock.
  mode().UpdateData(15000.0f);
  ASSERT_TRUE(mode().timeBonus);
  h.StepSeconds(4.0 + 1.0 / 60);
  EXPECT_FALSE(mode().timeBonus) << "missed: gone after 4 s";
  EXPECT_FALSE(mode().isTimeBonusAvailable);
}

TEST_F(TimeModeTest, BonusSecondsAboveAMinuteLeaveTheLabelUntilTheClockFallsBelow) {
  StartGame();
  mode().gameTime = 57.0f;
  // Writes "00:57" to the label without taking a second off; this is the text that has to stay.
  mode().UpdateTime();
  mode().UpdateData(15000.0f);
  ASSERT_TRUE(mode().timeBonus);
  const engine::Vec2 at = mode().timeBonus->transform().position().xy();
  h.Press(at);
  h.Step();
  h.Release(at);
  h.Step();
  EXPECT_FLOAT_EQ(mode().gameTime, 62.0f);
  EXPECT_EQ(TimeLabel(), "00:57");
  std::vector<std::string> labels;
  for (int i = 0; i < 3; ++i) {
    h.StepSeconds(1.0);
    labels.push_back(TimeLabel());
  }
  // From 62 the ticks give 61, 60 and 59. The label is left alone at 60 and above, so it changes
  // at the third tick.
  EXPECT_EQ(labels, (std::vector<std::string>{"00:57", "00:57", "00:59"}));
}

TEST_F(TimeModeTest, PauseDuringTheCountdownRestartsItAtThree) {
  h.StepSeconds(1.5);
  EXPECT_EQ(Countdown(), "2");
  h.PressKey(engine::Key::kBack);
  h.Step();
  EXPECT_EQ(mode().currentStateOfGame, CurrentStateOfGame::kPausedWhileCountDowning);
  EXPECT_TRUE(mode().PausePanel->activeSelf());
  // Together with the 1.5 s before, longer than the whole 4.3 s timeline: a countdown still
  // running behind the pause would have ended.
  h.StepSeconds(3);
  h.PressKey(engine::Key::kBack);
  h.Step();
  EXPECT_EQ(Countdown(), "3");
  EXPECT_FALSE(mode().PausePanel->activeSelf());
  // The full four seconds again, this time without the fade-in.
  h.StepSeconds(4.0);
  EXPECT_EQ(mode().currentStateOfGame, CurrentStateOfGame::kRunning);
  EXPECT_TRUE(mode().isGameStarted);
}

TEST_F(TimeModeTest, NewBestScoreIsStoredAndCelebratedOnce) {
  h.engine().store().SetInt(TimeMode::kHighScoreKey, 100);
  // The fixture has already opened the panel, so it is opened again with the stored best in place.
  Reopen(PanelId::TimeModePanel);
  StartGame();
  EXPECT_EQ(mode().highScore, 100);
  mode().totalPoint = 150;
  // Zero new points still run the check against the best score; the second call must not celebrate
  // again.
  mode().UpdateData(0.0f);
  mode().UpdateData(0.0f);
  EXPECT_TRUE(mode().isHighScoredAnimationShowed);
  const std::vector<std::string> sounds = SoundsPlayed();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "highscore"), 1);
  mode().gameTime = 1.0f;
  h.StepSeconds(1.0);
  EXPECT_EQ(h.engine().store().GetInt(TimeMode::kHighScoreKey), 150);
  // A second store on the same file reads what is on disk, not what the engine holds in memory.
  engine::KeyValueStore reread(h.dataFolder() / engine::Engine::kStoreFileName, h.log());
  EXPECT_EQ(reread.GetInt(TimeMode::kHighScoreKey), 150) << "saved at once";
}

// The last tap's points count up on the label for a quarter of a second; a game that ends
// meanwhile shows "Game Over", and no celebration comes after it.
TEST_F(TimeModeTest, ACountUpEndingAfterTheGameStartsNoCelebration) {
  h.engine().store().SetInt(TimeMode::kHighScoreKey, 100);
  Reopen(PanelId::TimeModePanel);
  StartGame();
  h.ClearEvents();
  mode().AddPoints(400);
  mode().UpdateData(400.0f);  // what a tap does: the count-up starts
  mode().GameOver();
  // Longer than the quarter second of the count-up, so its end falls after the game is over.
  h.StepSeconds(1.0);
  ASSERT_TRUE(mode().currentBigText);
  EXPECT_EQ(mode().currentBigText->text, "Game Over");
  EXPECT_FALSE(mode().isHighScoredAnimationShowed);
  EXPECT_THAT(SoundsPlayed(), ::testing::Not(::testing::Contains("highscore")));
  EXPECT_EQ(mode().confettiHolder->childCount(), 0u);
  EXPECT_EQ(mode().textScore->text, "400") << "the count-up itself still ends on the score";
}

// A burst lasts about 6.1 s; leaving the game before it ends stops it with the panel, and the
// next game starts with nothing left under the holder.
TEST_F(TimeModeTest, ConfettiCutShortByLeavingIsGoneWhenTheNextGameStarts) {
  h.engine().store().SetInt(TimeMode::kHighScoreKey, 100);
  for (int game = 0; game < 3; ++game) {
    SCOPED_TRACE(game);
    Reopen(PanelId::TimeModePanel);
    EXPECT_EQ(mode().confettiHolder->childCount(), 0u) << "the holder is clean at the start";
    StartGame();
    mode().totalPoint = 150 + game;
    mode().UpdateData(0.0f);
    h.StepSeconds(1.0);
    ASSERT_EQ(mode().confettiHolder->childCount(), 1u) << "the burst is on";
    mode().OnClick_MainMenuButton();
    // Far less than the five seconds the burst had left, so it cannot have run out by itself
    // before the next round looks at the holder.
    h.StepSeconds(1.0);
    ASSERT_TRUE(Controller().IsPanelOpen(PanelId::HomePanel));
    // Back to 100, so the next round has a stored best to beat whatever this one saved.
    h.engine().store().SetInt(TimeMode::kHighScoreKey, 100);
  }
}

// With nothing stored there is no record to beat, so even 5000 points bring no celebration.
TEST_F(TimeModeTest, NoCelebrationWithoutAStoredBest) {
  StartGame();
  mode().totalPoint = 5000;
  mode().UpdateData(0.0f);
  EXPECT_FALSE(mode().isHighScoredAnimationShowed);
}

TEST_F(TimeModeTest, GameOverTwiceOpensTheResultScreenOnce) {
  StartGame();
  mode().totalPoint = 300;
  mode().GameOver();
  mode().totalPoint = 900;
  mode().GameOver();
  // The first call fixes the summary; the 900 points set before the second call must not reach it.
  EXPECT_EQ(GameOverPanel::currentGameOverSummary.score, 300.0f);
}

}  // namespace
