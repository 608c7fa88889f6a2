// Quitting the real program (the script's quit, the same path as closing the window) in the
// middle of a timed game and just after its end. A best score counts once its game is over:
// quitting a running game keeps the old best, even after the "NEW HIGHSCORE" message; quitting
// after the game's end finds the new best already on disk.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kBestKey = "TimeModeHighScore";

// The value of `key` in the store file; -1 when it is not there. Fails the test when a line
// does not read as the store's format.
int StoredValue(const fs::path& store, const std::string& key) {
  std::ifstream in(store);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "quibzy-store 1") << store;
  int value = -1;
  while (std::getline(in, line)) {
    const std::size_t equals = line.find('=');
    EXPECT_NE(equals, std::string::npos) << line;
    if (line.substr(0, equals) == key)
      value = std::stoi(line.substr(equals + 1));
  }
  return value;
}

int ScoreRows(const fs::path& database) {
  sqlite3* db = nullptr;
  int rows = -1;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM scores", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      rows = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

// The old data: a best score from earlier games, in the store's format, and no leaderboards.
constexpr int kOldBest = 1000;

// A timed game by the autoplay player on the old data, quit by the script at `quit_at` (or at
// 80 s of game time when 0).
RunResult PlayOnOldData(const Workspace& w, double quit_at) {
  fs::create_directories(w.path() / "data");
  std::ofstream(w.path() / "data" / "store.txt") << "quibzy-store 1\n"
                                                 << kBestKey << "=" << kOldBest << "\n";
  std::vector<std::string> args = {"--panel", "TimeModePanel", "--seed", "21", "--autoplay"};
  if (quit_at > 0) {
    std::ostringstream script;
    script << quit_at << " quit\n";
    args.insert(args.end(), {"--script", w.Script(script.str()).string()});
  } else {
    args.insert(args.end(), {"--quit-after", "80"});
  }
  return RunQuibzy(w, args);
}

TEST(QuitMidGameTest, QuitDuringTheGameKeepsTheOldBestAfterTheNewHighscoreMessage) {
  Workspace w;
  const RunResult run = PlayOnOldData(w, 45.0);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.First("quit").is_null());
  EXPECT_TRUE(run.First("game_over").is_null()) << "quit before the game's end";
  EXPECT_FALSE(run.First("message", "text", "NEW HIGHSCORE").is_null())
      << "the running score passed the old best";
  EXPECT_EQ(StoredValue(w.path() / "data" / "store.txt", kBestKey), kOldBest);
  EXPECT_FALSE(fs::exists(w.path() / "data" / "store.txt.bad"));
  EXPECT_EQ(ScoreRows(w.path() / "data" / "leaderboards.sqlite3"), 0);
  for (const json& line : run.Named("log"))
    EXPECT_EQ(line["level"], "info") << line.dump();
}

TEST(QuitMidGameTest, QuitJustAfterTheGameEndsFindsTheNewBestOnDisk) {
  // The same game played through tells when it ends; replays are exact, so the quit lands
  // one second after that end, before the result screen opens.
  Workspace whole;
  const json over = PlayOnOldData(whole, 0).First("game_over");
  ASSERT_FALSE(over.is_null());
  const int best = over["score"];
  ASSERT_GT(best, kOldBest);

  Workspace w;
  const RunResult run = PlayOnOldData(w, over["t"].get<double>() + 1.0);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.First("game_over"), over);
  EXPECT_TRUE(run.First("panel_opened", "panel", "GameOverPanel").is_null());
  EXPECT_EQ(StoredValue(w.path() / "data" / "store.txt", kBestKey), best);
  EXPECT_FALSE(fs::exists(w.path() / "data" / "store.txt.bad"));
}

}  // namespace
}  // namespace e2e
