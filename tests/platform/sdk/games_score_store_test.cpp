// The leaderboard database: ordering, bests, persistence, owner-only files, damaged and foreign
// files set aside, the writer thread and the statements' time budget.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/games/score_database.h"
#include "platform/sdk/games/score_store.h"
#include "platform/testing/harness.h"

namespace {

using games::ScoreEntry;
using games::ScoreStore;

// Tests the score store on real SQLite files inside the harness's data folder. Most tests open a
// ScoreStore, add or post scores, and read them back with Top and Best, often through a second
// store on the same file to prove that they reached the disk. Others first plant a file made by
// hand with MakeDatabase or raw bytes, then check the warning and what became of the file. Two
// tests use ScoreDatabase directly, for concurrent opening and for the statement budget. Inner
// scopes matter: they close one store before the next opens.
class ScoreStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return h.dataFolder() / "games" / "scores.sqlite3"; }
  engine::testing::Harness h;
};

TEST_F(ScoreStoreTest, TopTenByScoreThenEarlierTimeOnlyForThatBoard) {
  ScoreStore store(File());
  ASSERT_TRUE(store.available());
  // Twelve scores; the tie at 500 is posted later-time first, so the order must come from time.
  const long long scores[] = {40, 500, 90, 500, 10, 700, 20, 30, 60, 80, 70, 50};
  // Pairs with scores by index: the 500 at index 1 has time 9 and the 500 at index 3 has time 3,
  // so the later insertion must rank first. Of the twelve scores, 20 and 10 fall outside the ten.
  const double times[] = {1, 9, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12};
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(store.Add("board-a", i % 2 == 0 ? "ana" : "ben", scores[i], times[i]));
  // The highest score of the test, but on another board; it would lead the result if the query
  // forgot to filter by board.
  ASSERT_TRUE(store.Add("board-b", "ana", 9999, 0));

  const std::vector<ScoreEntry> top = store.Top("board-a");
  ASSERT_EQ(top.size(), 10u);
  std::vector<long long> got;
  for (const ScoreEntry& e : top)
    got.push_back(e.score);
  EXPECT_EQ(got, (std::vector<long long>{700, 500, 500, 90, 80, 70, 60, 50, 40, 30}));
  EXPECT_EQ(top[1].time, 3.0) << "the earlier of the tied scores ranks first";
  EXPECT_EQ(top[1].player, "ben");
  EXPECT_EQ(top[2].time, 9.0);
  EXPECT_TRUE(store.Top("board-c").empty());
}

TEST_F(ScoreStoreTest, BestPerPlayerAndBoard) {
  ScoreStore store(File());
  store.Add("time", "ana", 120, 1);
  store.Add("time", "ana", 340, 2);
  store.Add("time", "ben", 900, 3);
  store.Add("kids", "ana", 15, 4);
  EXPECT_EQ(store.Best("time", "ana"), 340);
  EXPECT_EQ(store.Best("time", "ben"), 900);
  EXPECT_EQ(store.Best("kids", "ana"), 15);
  // A player without a score on the board gives no value rather than 0, even when they have scores
  // elsewhere.
  EXPECT_EQ(store.Best("kids", "ben"), std::nullopt);
  EXPECT_EQ(store.Best("survival", "ana"), std::nullopt);
}

TEST_F(ScoreStoreTest, ScoresSurviveReopening) {
  {
    ScoreStore store(File());
    store.Add("time", "ana", 250, 1);
    store.Add("time", "ana", 80, 2);
  }
  ScoreStore reopened(File());
  ASSERT_TRUE(reopened.available());
  ASSERT_EQ(reopened.Top("time").size(), 2u);
  EXPECT_EQ(reopened.Best("time", "ana"), 250);
  // A file the store wrote itself must pass its own checks when opened again.
  EXPECT_TRUE(h.LinesAtLeast(engine::LogLevel::kWarning).empty());
}

// Makes a database at `file` with the leaderboards' schema as the first version wrote it, plus
// `extra` (a trigger, a view, a table...), holding one row.
void MakeDatabase(const std::filesystem::path& file, const std::string& extra = "") {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The row is inserted before extra runs. A trigger in extra therefore does not fire for it,
  // which matters for the endless one below: otherwise building the file would hang.
  const std::string sql =
      "CREATE TABLE IF NOT EXISTS scores ( id INTEGER PRIMARY KEY, board TEXT NOT NULL,"
      " player TEXT NOT NULL, score INTEGER NOT NULL, time REAL NOT NULL);"
      "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, score DESC, time, id);"
      "INSERT INTO scores (board, player, score, time) VALUES ('time', 'old', 777, 1);" +
      extra;
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error != nullptr ? error : "");
  // sqlite3_free accepts null, so this needs no check when the statements succeeded.
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses lstat, so a symbolic link reports its own mode, not its target's. The mask drops the file
// type and keeps the permission bits; a missing file gives 0, which fails a comparison with 0600.
unsigned Mode(const std::filesystem::path& file) {
  struct stat st {};
  return ::lstat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(ScoreStoreTest, AnOldDatabaseOpensWithItsRowsAndBecomesOwnerOnly) {
  std::filesystem::create_directories(File().parent_path());
  MakeDatabase(File());
  ::chmod(File().c_str(), 0644);
  const std::string before = Bytes(File());
  {
    ScoreStore store(File());
    ASSERT_TRUE(store.available());
    EXPECT_EQ(store.Best("time", "old"), 777);
    EXPECT_TRUE(store.Add("time", "ana", 5, 2));
    // Checked while the store is open, because SQLite normally deletes the -wal file when the last
    // connection closes.
    EXPECT_EQ(Mode(File()), 0600u);
    EXPECT_EQ(Mode(File().string() + "-wal"), 0600u);
  }
  EXPECT_TRUE(h.LinesAtLeast(engine::LogLevel::kWarning).empty());
  EXPECT_FALSE(std::filesystem::exists(File().string() + ".bad"));

  // The folder new does not exist yet, so this also covers the store creating it.
  const std::filesystem::path fresh = h.dataFolder() / "new" / "scores.sqlite3";
  ScoreStore store(fresh);
  EXPECT_TRUE(store.Add("time", "ana", 5, 2));
  EXPECT_EQ(Mode(fresh), 0600u) << "the database holds the login name";
}

TEST_F(ScoreStoreTest, ANameAnotherProgramWroteIsReadBackCleaned) {
  std::filesystem::create_directories(File().parent_path());
  // zeroblob(50000) becomes 100000 zeros in hex, and replacing each 00 by xy gives a name of
  // 100000 characters after "eve" and a line feed. Cleaning turns the line feed into a space and
  // cuts at 32: 4 characters for "eve " and 28 of xy.
  MakeDatabase(
      File(),
      "INSERT INTO scores (board, player, score, time) VALUES"
      " ('time', 'eve' || char(10) || replace(hex(zeroblob(50000)), '00', 'xy'), 900, 2);");
  ScoreStore store(File());
  const std::vector<ScoreEntry> top = store.Top("time");
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].player, "eve " + std::string("xyxyxyxyxyxyxyxyxyxyxyxyxyxy"));
  EXPECT_EQ(top[1].player, "old");
}

TEST_F(ScoreStoreTest, ADamagedOrForeignFileIsSetAsideAndANewDatabaseKeepsLaterScores) {
  namespace fs = std::filesystem;
  const fs::path elsewhere = h.dataFolder() / "elsewhere" / "empty";
  // A case is a way to plant a bad file at the given path, and the piece of text that the warning
  // must contain.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& p) { std::ofstream(p) << std::string(8192, 'x'); },
       "is damaged"},
      {"random bytes",
       [](const fs::path& p) {
         // The fixed seed makes the same noise on every run, so a failure can be repeated.
         std::mt19937 random(15);
         std::string noise(16384, '\0');
         for (char& c : noise)
           c = static_cast<char>(random());
         std::ofstream(p, std::ios::binary) << noise;
       },
       "is damaged"},
      {"damaged header",
       [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         // The 15 letters and the zero byte form SQLite's 16-byte file signature. With 4080 more
         // bytes the file is 4096 long: it starts like a database, but the rest of the header is
         // nonsense.
         out << "SQLite format 3" << '\0' << std::string(4080, '\xff');
       },
       "is damaged"},
      {"a trigger that never ends",
       [](const fs::path& p) {
         // The recursive query has no end condition, so one insert into scores would run it
         // without limit. The store has to turn the file down for holding the trigger, before it
         // writes a row.
         MakeDatabase(p,
                      "CREATE TRIGGER forever AFTER INSERT ON scores BEGIN"
                      " SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL"
                      " SELECT x + 1 FROM c) SELECT x FROM c); END;");
       },
       "holds the trigger forever"},
      {"a view",
       [](const fs::path& p) { MakeDatabase(p, "CREATE VIEW best AS SELECT * FROM scores;"); },
       "holds the view best"},
      {"another table", [](const fs::path& p) { MakeDatabase(p, "CREATE TABLE extra (x);"); },
       "holds the table extra"},
      {"a symbolic link to an empty file elsewhere",
       [&](const fs::path& p) {
         fs::create_directories(elsewhere.parent_path());
         // The link leads to an empty file, which SQLite would accept as a new database. If the
         // store followed the link, it would write there, and the size check at the end would show
         // it.
         std::ofstream(elsewhere).flush();
         fs::create_symlink(elsewhere, p);
       },
       "is a symbolic link"},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
       "is not a regular file"},
      {"too large",
       [](const fs::path& p) {
         MakeDatabase(p);
         // A valid database grown to one byte past the limit, so its size is the one thing wrong
         // with it.
         fs::resize_file(p, games::ScoreDatabase::kMaxBytes + 1);
       },
       "is larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = h.dataFolder() / (std::string(c.name) + ".sqlite3");
    c.make(file);
    // Drops the lines of earlier cases, so that exactly one warning can be expected for this one.
    h.log().ClearCaptured();
    {
      ScoreStore store(file);
      ASSERT_TRUE(store.available());
      const auto warnings = h.LinesAtLeast(engine::LogLevel::kWarning);
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find("a new one started"), std::string::npos) << warnings[0];
      EXPECT_TRUE(store.Add("time", "ana", 10, 1)) << "a later score is kept";
      EXPECT_TRUE(store.Add("time", "ana", 20, 2));
      EXPECT_EQ(store.Best("time", "ana"), 20);
      EXPECT_EQ(store.Top("time").size(), 2u) << "nothing of the set-aside file is read";
    }
    // symlink_status does not follow links, so a link left in place would fail here even if it led
    // to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".bad")))
        << "the old file is kept for whoever wants to look at it";
    h.log().ClearCaptured();
    ScoreStore reopened(file);
    EXPECT_EQ(reopened.Best("time", "ana"), 20);
    // The replacement must open without another warning; otherwise each start would set the scores
    // aside again.
    EXPECT_TRUE(h.LinesAtLeast(engine::LogLevel::kWarning).empty());
  }
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(elsewhere)));
  EXPECT_EQ(fs::file_size(elsewhere), 0u) << "the file the link pointed at is untouched";
}

// Copies of the game started together on a new folder all find the database new: each one
// that looks before another made the table must still end up with a writable database.
TEST_F(ScoreStoreTest, CopiesOpeningANewFileTogetherAllGetStorage) {
  constexpr int kCopies = 4;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // The databases of the previous round are closed by now, as opened went out of scope; each
    // round starts without the folder.
    std::filesystem::remove_all(File().parent_path());
    std::atomic<int> ready{0};
    // Sized before the threads start, so each thread writes to its own element and the vector
    // needs no lock.
    std::vector<games::ScoreDatabase::Opened> opened(kCopies);
    std::vector<std::thread> copies;
    for (int i = 0; i < kCopies; ++i) {
      copies.emplace_back([&, i] {
        // Adds one to ready, then spins until all four threads have arrived, so that they call
        // Open as close together as possible.
        for (++ready; ready < kCopies;)
          std::this_thread::yield();
        opened[i] = games::ScoreDatabase::Open(File());
      });
    }
    for (std::thread& copy : copies)
      copy.join();
    for (const games::ScoreDatabase::Opened& o : opened) {
      EXPECT_EQ(o.mode, games::ScoreDatabase::Mode::kWritable) << o.warning;
      EXPECT_EQ(o.warning, "");
    }
  }
}

TEST_F(ScoreStoreTest, WithoutAPlaceForTheFileThereIsNoStorageAndOneWarning) {
  const std::filesystem::path blocker = h.dataFolder() / "blocker";
  std::ofstream(blocker) << "not a folder";
  ScoreStore store(blocker / "scores.sqlite3");
  EXPECT_FALSE(store.available());
  EXPECT_EQ(h.LinesAtLeast(engine::LogLevel::kWarning).size(), 1u);
  EXPECT_FALSE(store.Add("time", "ana", 10, 0));
  EXPECT_TRUE(store.Top("time").empty());
  EXPECT_EQ(store.Best("time", "ana"), std::nullopt);
}

TEST_F(ScoreStoreTest, PostingReturnsAtOnceAndCloseWritesWhatIsQueued) {
  {
    ScoreStore store(File());
    // A plain int is enough: the test reads it after Close(), by which time the callbacks of all
    // queued posts must have run. Adding ok counts the successes.
    int done = 0;
    for (int i = 1; i <= 20; ++i)
      store.Post("time", "ana", i, i, [&done](bool ok, const std::string&) { done += ok; });
    store.Close();
    EXPECT_EQ(done, 20);
    EXPECT_FALSE(store.Add("time", "ana", 99, 99)) << "a closed store writes nothing";
  }
  ScoreStore reopened(File());
  // Asks for up to 100 rows, since the default of ten would hide half of the twenty.
  EXPECT_EQ(reopened.Top("time", 100).size(), 20u);
  EXPECT_EQ(reopened.Best("time", "ana"), 20);
}

TEST_F(ScoreStoreTest, NoStatementOutlivesItsBudget) {
  games::ScoreDatabase::Opened opened = games::ScoreDatabase::Open(File());
  ASSERT_NE(opened.database, nullptr);
  // Arm starts the time limit for the statement that follows. The query is run on the raw handle,
  // so nothing else would stop it, and the test would hang if the limit failed.
  opened.database->Arm(games::ScoreDatabase::kStatementBudget);
  // Counts for ever unless interrupted.
  EXPECT_EQ(sqlite3_exec(opened.database->get(),
                         "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
                         " SELECT count(*) FROM c",
                         nullptr, nullptr, nullptr),
            SQLITE_INTERRUPT);
}

}  // namespace
