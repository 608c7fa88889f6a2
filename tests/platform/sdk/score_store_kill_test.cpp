// The leaderboard database under SIGKILL: a child keeps posting higher scores through the store's
// writer thread, the test kills it at seeded random moments (some while it creates the database
// or sets a damaged one aside), and every score whose posting had returned must be in a database
// that opens as sound.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/sdk/games/score_store.h"
#include "platform/testing/harness.h"
#include "tests/platform/kill_loop.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBoard = "leaderboard_time_mode";

const std::string kDamage = "SQLite format 3" + std::string(1, '\0') + std::string(4080, '\xee');

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Posts through the store's writer thread; each acknowledgement follows the row's fsync.
[[noreturn]] void PostScores(const fs::path& file, int ack_fd) {
  games::ScoreStore store(file);
  if (!store.available())
    ::_exit(5);
  long long score = store.Best(kBoard, "ana").value_or(0);
  while (true) {
    ++score;
    if (!store.Add(kBoard, "ana", score, static_cast<double>(score)))
      ::_exit(6);
    killtest::Acknowledge(ack_fd, score);
  }
}

// The rows' count, distinct scores, lowest and highest score, and the integrity check's answer,
// read without the store so its own checks are not what is being tested.
struct Census {
  long long rows = -1, distinct = -1, lowest = -1, highest = -1;
  std::string integrity;
};

Census Count(const fs::path& file) {
  Census census;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT COUNT(*), COUNT(DISTINCT score), IFNULL(MIN(score), 0),"
                           " IFNULL(MAX(score), 0) FROM scores",
                           -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      census.rows = sqlite3_column_int64(stmt, 0);
      census.distinct = sqlite3_column_int64(stmt, 1);
      census.lowest = sqlite3_column_int64(stmt, 2);
      census.highest = sqlite3_column_int64(stmt, 3);
    }
    sqlite3_finalize(stmt);
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      census.integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return census;
}

TEST(ScoreStoreKillTest, EveryPostedScoreSurvivesAKillDuringPosting) {
  std::string pattern = (fs::temp_directory_path() / "quibzy-scores-kill-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path file = folder / "leaderboards.sqlite3";

  const int loops = killtest::KillLoops(100);
  std::mt19937 random(20240612);
  // A posting is one WAL commit with two fsyncs; these delays reach a few dozen postings in.
  std::uniform_int_distribution<int> delay_us(0, 4000);
  long long last = 0;
  for (int loop = 0; loop < loops && !HasFailure(); ++loop) {
    // Every tenth writer starts without a database, as on a first start, and may die while it
    // creates it; every tenth other one finds a damaged file, and may die while it sets it
    // aside and starts a new database.
    const bool fresh = loop % 10 == 0;
    const bool damaged = loop % 10 == 5;
    if (fresh || damaged) {
      for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(file.string() + suffix);
      last = 0;
    }
    if (damaged)
      std::ofstream(file, std::ios::binary) << kDamage;
    const auto run = killtest::RunAndKill(
        [&](int fd) { PostScores(file, fd); }, std::chrono::microseconds(delay_us(random)),
        fresh || damaged ? killtest::KillAfter::kStart : killtest::KillAfter::kFirstSave);
    ASSERT_TRUE(run.has_value());
    ASSERT_TRUE(run->killed) << "kill " << loop << ": the writer stopped by itself";
    for (const long long score : run->acknowledged) {
      ASSERT_EQ(score, last + 1) << "kill " << loop << ": the writer counts on from the best";
      last = score;
    }

    // A writer killed before it set the damaged file aside left it as it was; once it did, the
    // damaged bytes are kept whole beside the new database.
    const bool still_damaged = damaged && Bytes(file) == kDamage;
    if (damaged && !still_damaged) {
      EXPECT_EQ(Bytes(file.string() + ".bad"), kDamage) << "kill " << loop;
    }
    {
      engine::testing::Harness h;
      const games::ScoreStore reopened(file);
      ASSERT_TRUE(reopened.available()) << "kill " << loop;
      const auto warnings = h.LinesAtLeast(engine::LogLevel::kWarning);
      EXPECT_EQ(warnings.size(), still_damaged ? 1u : 0u)
          << "kill " << loop << ": " << (warnings.empty() ? "" : warnings.front());
    }
    // Scores 1, 2, ... were posted in order: every acknowledged one is there, and at most the
    // one in flight at the kill was added without an acknowledgement.
    const Census census = Count(file);
    EXPECT_EQ(census.integrity, "ok") << "kill " << loop;
    EXPECT_EQ(census.rows, census.distinct) << "kill " << loop;
    EXPECT_EQ(census.lowest, census.rows > 0 ? 1 : 0) << "kill " << loop;
    EXPECT_EQ(census.rows, census.highest) << "kill " << loop << ": a score in between is gone";
    EXPECT_GE(census.highest, last) << "kill " << loop << ": an acknowledged score is gone";
    EXPECT_LE(census.highest, last + 1) << "kill " << loop;
    last = census.highest;
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
