// The menus by keyboard alone: from the home screen through the mode choice, a timed game, the
// result screen and back home, with no pointer event at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;

std::vector<std::string> Field(const std::vector<json>& events, const char* key) {
  std::vector<std::string> out;
  for (const json& e : events)
    out.push_back(e.at(key).get<std::string>());
  return out;
}

TEST(KeyboardMenusTest, HomeToAGameToTheResultAndBackHomeByKeysOnly) {
  Workspace w;
  // The first Enter shows where the focus is, the second presses it; each new screen's focus
  // lands on its first choice and stays shown.
  const auto script = w.Script(
      "0.5 key enter\n"
      "1.0 key enter\n"   // PLAY
      "4.0 key space\n"   // the timed game, first of the modes
      "76.0 key right\n"  // from "again" to "menu" on the result screen
      "76.5 key enter\n"
      "80.0 key shift+tab\n"  // the home screen again: back to the players' "+" above and again
      "80.2 key tab\n"
      "81 quit\n");
  const RunResult run = RunQuibzy(w, {"--seed", "5", "--script", script.string()});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_THAT(
      Field(run.Named("panel_opened"), "panel"),
      ElementsAre("HomePanel", "ModesPanel", "TimeModePanel", "GameOverPanel", "HomePanel"));
  EXPECT_FALSE(run.First("game_over", "mode", "TIME").is_null());
  std::vector<std::string> focused = Field(run.Named("focus"), "button");
  std::erase(focused, "");  // between screens nothing has the focus
  EXPECT_THAT(focused, ElementsAre("ButtonModes", "ButtonTimeMode", "ButtonPlayAgain",
                                   "ButtonMainMenu", "ButtonModes", "AddPlayer", "ButtonModes"));
  EXPECT_TRUE(run.Named("tap").empty());
  for (const json& line : run.Named("log"))
    EXPECT_NE(line["level"], "error") << line.dump();
}

}  // namespace
}  // namespace e2e
