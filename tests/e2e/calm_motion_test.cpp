// Calm motion changes only what is drawn: the same seed and player give the same game, event
// for event, with it and without it; only the confetti burst is smaller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

using nlohmann::json;

// A timed game whose first points pass a low stored best, so it celebrates, and whose clock
// runs out, so the last seconds tick.
RunResult PlayOneGame(const Workspace& w, bool calm) {
  std::filesystem::create_directories(w.path() / "data");
  std::ofstream(w.path() / "data" / "store.txt")
      << "quibzy-store 1\nTimeModeHighScore=20\nCalmMotion=" << (calm ? 1 : 0) << "\n";
  return RunQuibzy(
      w, {"--panel", "TimeModePanel", "--seed", "11", "--autoplay", "--quit-after", "72"});
}

// Everything but the burst's own report and the process's memory readings.
std::vector<json> PlayEvents(const RunResult& run) {
  std::vector<json> out;
  for (const json& e : run.events) {
    if (e["event"] != "confetti" && e["event"] != "memory")
      out.push_back(e);
  }
  return out;
}

TEST(CalmMotionTest, TheSameSeedAndPlayerGiveTheSameGameWithASmallerBurst) {
  Workspace lively_space;
  Workspace calm_space;
  const RunResult lively = PlayOneGame(lively_space, false);
  const RunResult calm = PlayOneGame(calm_space, true);
  ASSERT_EQ(lively.exitCode, 0);
  ASSERT_EQ(calm.exitCode, 0);
  ASSERT_FALSE(lively.First("game_over").is_null());
  ASSERT_FALSE(lively.First("message", "type", "HighScore").is_null()) << "the game celebrates";
  ASSERT_FALSE(lively.First("sound", "name", "tiktik").is_null()) << "the last seconds tick";

  const std::vector<json> a = PlayEvents(lively);
  const std::vector<json> b = PlayEvents(calm);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The start line names the data folder, which differs.
    if (a[i]["event"] == "start")
      continue;
    ASSERT_EQ(a[i], b[i]) << "event " << i;
  }
  const json lively_burst = lively.First("confetti");
  const json calm_burst = calm.First("confetti");
  ASSERT_FALSE(lively_burst.is_null());
  ASSERT_FALSE(calm_burst.is_null());
  EXPECT_EQ(lively_burst["pieces"], 6484);
  EXPECT_EQ(calm_burst["pieces"], 34);
}

}  // namespace
}  // namespace e2e
