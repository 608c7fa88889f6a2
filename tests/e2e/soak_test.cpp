// Many seeded autoplay games in a row, headless: no crash, no error line, nothing leaked (the
// sanitiser build turns a leak into a failing exit code), and the games go round.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

// Four players of 50 games each; QUIBZY_SOAK_GAMES changes the number per player.
TEST(SoakTest, TwoHundredGames) {
  int games = 50;
  if (const char* env = std::getenv("QUIBZY_SOAK_GAMES"))
    games = std::max(1, std::atoi(env));
  // One round (countdown, a minute of play, the closing sequence, the result screen and back)
  // takes 72 s of game time, and up to about 100 s for the best of these players, who catches
  // many bonus clocks. A small screen keeps the sanitiser build's drawing of end pictures cheap.
  const std::string seconds = std::to_string(games * 110 + 10);
  std::vector<std::future<RunResult>> players;
  std::vector<std::unique_ptr<Workspace>> workspaces;
  for (int i = 0; i < 4; ++i) {
    workspaces.push_back(std::make_unique<Workspace>());
    Workspace& w = *workspaces.back();
    players.push_back(std::async(std::launch::async, [&w, i, seconds] {
      return RunQuibzy(w, {"--seed", std::to_string(100 + i), "--screen", "540x960",
                           "--autoplay=" + std::to_string(0.2 + 0.15 * i), "--quit-after",
                           seconds});
    }));
  }
  for (int i = 0; i < 4; ++i) {
    const RunResult run = players[static_cast<std::size_t>(i)].get();
    SCOPED_TRACE("player " + std::to_string(i));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_GE(static_cast<int>(run.Named("game_over").size()), games);
    for (const auto& line : run.Named("log"))
      EXPECT_NE(line["level"], "error") << line.dump();
  }
}

}  // namespace
}  // namespace e2e
