// The survival and kids games end to end: from the mode chooser through the selection page to
// the end of the game, with no taps, so the ants eat the food.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

using nlohmann::json;

struct FoodGameCase {
  const char* name;
  const char* button;
  const char* mode;
  double start_health;
};

class FoodGameEndToEnd : public ::testing::TestWithParam<FoodGameCase> {};

TEST_P(FoodGameEndToEnd, FromTheModeChooserToTheEnd) {
  const FoodGameCase& c = GetParam();
  Workspace w;
  const auto script = w.Script(std::string("1 click ") + c.button + "\n3 click ButtonStart\n");
  const RunResult run = RunQuibzy(w, {"--seed", "12", "--panel", "ModesPanel", "--script",
                                      script.string(), "--quit-after", "120"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.First("panel_opened", "panel", "SelectionPanel").is_null());
  const json started = run.First("game_started");
  ASSERT_FALSE(started.is_null());
  EXPECT_EQ(started["mode"], c.mode);
  // The food falls from its full health to nothing, ant by ant, and the game ends there.
  std::vector<double> health;
  for (const json& f : run.Named("food"))
    health.push_back(f["health"].get<double>());
  ASSERT_FALSE(health.empty());
  EXPECT_THAT(health, ::testing::Contains(c.start_health));
  EXPECT_LE(health.back(), 0.0);
  const json over = run.First("game_over");
  ASSERT_FALSE(over.is_null());
  EXPECT_EQ(over["mode"], c.mode);
  EXPECT_GT(run.Named("health_lost").size(), 0u);
  EXPECT_FALSE(run.First("panel_opened", "panel", "GameOverPanel").is_null());
  for (const json& line : run.Named("log"))
    EXPECT_NE(line["level"], "error") << line.dump();
}

INSTANTIATE_TEST_SUITE_P(Modes, FoodGameEndToEnd,
                         ::testing::Values(FoodGameCase{"Survival", "ButtonSurvivalMode",
                                                        "SURVIVAL", 9.0},
                                           FoodGameCase{"Kids", "ButtonKidMode", "KIDS", 5.0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
