// The window going away (focus lost, minimised, hidden) pauses a counting-down or running game
// exactly as the pause button does, leaves a paused game paused, and nothing resumes alone.
#include <gtest/gtest.h>

#include "game/gameplay/time_mode.h"
#include "tests/game/scene_fixture.h"

namespace {

using Korvel::PanelId;

struct WindowLeftCase {
  const char* name;
  double seconds;       // of play before the window goes
  bool pausedByButton;  // first
  CurrentStateOfGame expected;
};

void PrintTo(const WindowLeftCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowLeftTest : public GameSceneTest, public ::testing::WithParamInterface<WindowLeftCase> {
 protected:
  WindowLeftTest() { Load(PanelId::TimeModePanel); }
  TimeMode& mode() { return *h.scene().FindComponent<TimeMode>(); }
};

TEST_P(WindowLeftTest, PausesOnceAndStaysPaused) {
  const WindowLeftCase& c = GetParam();
  h.StepSeconds(c.seconds);
  if (c.pausedByButton)
    mode().OnClick_GamePauseButton();
  const std::string clock = mode().textTimeRemain->text;
  h.engine().application().SetWindowLeft(true);
  h.Step();
  h.engine().application().SetWindowLeft(false);
  EXPECT_EQ(mode().currentStateOfGame, c.expected);
  EXPECT_TRUE(mode().PausePanel->activeSelf());
  h.StepSeconds(5.0);
  EXPECT_EQ(mode().currentStateOfGame, c.expected) << "nothing resumes by itself";
  EXPECT_EQ(mode().textTimeRemain->text, clock) << "the clock stands";
  EXPECT_TRUE(mode().PausePanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    States, WindowLeftTest,
    ::testing::Values(
        WindowLeftCase{"CountingDown", 1.0, false, CurrentStateOfGame::kPausedWhileCountDowning},
        WindowLeftCase{"Running", 6.0, false, CurrentStateOfGame::kPausedWhileRunning},
        WindowLeftCase{"PausedByTheButton", 6.0, true, CurrentStateOfGame::kPausedWhileRunning}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
