// The whole game headless: the autoplay player goes round home, modes, selection, games,
// results and interstitials across the three modes, and every score reaches the leaderboards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

using nlohmann::json;

// Returns -1 when the database cannot be opened or queried, which keeps a failure apart from an
// empty table's 0. Opening it read-only means a missing file is an error and is not created by the
// check itself.
int ScoreRows(const std::filesystem::path& database) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close(db);
    return -1;
  }
  sqlite3_stmt* statement = nullptr;
  int rows = -1;
  if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM scores", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    rows = sqlite3_column_int(statement, 0);
  }
  // Finalizing comes before closing, because sqlite3_close refuses a connection with a live
  // statement. After a failed prepare the statement is null and this does nothing.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

TEST(WholeGameTest, TenGamesAcrossTheThreeModesFromTheHomePanel) {
  Workspace w;
  // 1300 s of game time allows 130 s for each of the ten games, menus and interstitials included.
  const RunResult run = RunQuibzy(w, {"--seed", "9", "--autoplay", "--quit-after", "1300"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.events.front()["event"], "start");
  EXPECT_EQ(run.First("panel_opened")["panel"], "HomePanel");
  std::set<std::string> panels;
  for (const json& e : run.Named("panel_opened"))
    panels.insert(e["panel"].get<std::string>());
  EXPECT_THAT(panels, ::testing::IsSupersetOf(
                          {"HomePanel", "ModesPanel", "SelectionPanel", "GameOverPanel"}));
  const std::vector<json> over = run.Named("game_over");
  ASSERT_GE(over.size(), 10u);
  std::set<std::string> modes;
  for (const json& e : over)
    modes.insert(e["mode"].get<std::string>());
  EXPECT_EQ(modes.size(), 3u) << "every mode was played";
  EXPECT_GE(run.Named("result").size(), 10u);
  EXPECT_FALSE(run.First("interstitial", "state", "shown").is_null());
  EXPECT_FALSE(run.First("sign_in", "ok", true).is_null());
  EXPECT_GE(run.Named("leaderboard_submit").size(), 10u);
  // The events above tell what the game reported; this counts the rows in the database file after
  // the program has ended.
  EXPECT_GE(ScoreRows(w.path() / "data" / "leaderboards.sqlite3"), 10);
  for (const json& line : run.Named("log"))
    EXPECT_NE(line["level"], "error") << line.dump();
}

}  // namespace
}  // namespace e2e
