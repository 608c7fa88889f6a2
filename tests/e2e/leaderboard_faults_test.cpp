// The real program with a hostile leaderboard database in its data folder: a trigger that never
// ends, a link to a file elsewhere (the score store's unit tests hold the other kinds). The run
// must warn once, set the file aside, start a new database, play the game to its result screen
// and keep the score it posts; the next run keeps its score too, without a warning.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::vector<std::string> kTimedGame = {"--panel",    "TimeModePanel", "--seed", "21",
                                             "--autoplay", "--quit-after",  "70"};

void MakeDatabase(const fs::path& file, const std::string& extra) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const std::string sql =
      "CREATE TABLE scores ( id INTEGER PRIMARY KEY, board TEXT NOT NULL, player TEXT NOT NULL,"
      " score INTEGER NOT NULL, time REAL NOT NULL);"
      "CREATE INDEX scores_by_board ON scores (board, score DESC, time, id);" +
      extra;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// The scores in the database, read without the program.
std::vector<long long> Scores(const fs::path& file) {
  std::vector<long long> scores;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT score FROM scores ORDER BY id", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW)
        scores.push_back(sqlite3_column_int64(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return scores;
}

std::vector<std::string> Warnings(const RunResult& run) {
  std::vector<std::string> lines;
  for (const json& line : run.Named("log")) {
    if (line["level"] != "info")
      lines.push_back(line["text"]);
  }
  return lines;
}

// The score the run posted, once its row was written; -1 when none was reported stored.
long long StoredScore(const RunResult& run) {
  const json submit = run.First("leaderboard_submit");
  if (submit.is_null() || submit["ok"] != true)
    return -1;
  return submit["score"].get<long long>();
}

TEST(LeaderboardFaultsTest, AHostileDatabaseIsSetAsideAndTheScoresOfLaterRunsAreKept) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& elsewhere)> plant;
    const char* reason;
    bool play_again;  // and check that the next run keeps its score too, without a warning
  };
  const Case cases[] = {
      {"a trigger that never ends",
       [](const fs::path& file, const fs::path&) {
         MakeDatabase(file,
                      "CREATE TRIGGER forever AFTER INSERT ON scores BEGIN"
                      " SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL"
                      " SELECT x + 1 FROM c) SELECT x FROM c); END;");
       },
       "holds the trigger forever", true},
      {"a link to an empty file elsewhere",
       [](const fs::path& file, const fs::path& elsewhere) {
         std::ofstream(elsewhere).flush();
         fs::create_symlink(elsewhere, file);
       },
       "is a symbolic link", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace w;
    const fs::path data = w.path() / "data";
    const fs::path file = data / "leaderboards.sqlite3";
    const fs::path elsewhere = w.File("elsewhere");
    fs::create_directories(data);
    c.plant(file, elsewhere);

    const RunResult first = RunQuibzy(w, kTimedGame);
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_FALSE(first.First("panel_opened", "panel", "GameOverPanel").is_null())
        << "the game was played to its result screen";
    const std::vector<std::string> warnings = Warnings(first);
    ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[1]);
    EXPECT_TRUE(warnings[0].starts_with("games: leaderboards: " + file.string() + " "))
        << warnings[0];
    EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("a new one started"), std::string::npos) << warnings[0];
    const long long first_score = StoredScore(first);
    ASSERT_GT(first_score, 0) << "the score of the run is stored";

    std::vector<long long> stored = {first_score};
    if (c.play_again) {
      const RunResult second = RunQuibzy(w, kTimedGame, "second.jsonl");
      ASSERT_EQ(second.exitCode, 0);
      EXPECT_TRUE(Warnings(second).empty()) << Warnings(second).front();
      stored.push_back(StoredScore(second));
    }

    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(Scores(file), stored);
    EXPECT_TRUE(fs::exists(fs::symlink_status(data / "leaderboards.sqlite3.bad")));
    if (fs::exists(elsewhere)) {
      EXPECT_EQ(fs::file_size(elsewhere), 0u) << "the file the link pointed at is untouched";
    }
  }
}

}  // namespace
}  // namespace e2e
