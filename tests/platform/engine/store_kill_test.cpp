// The key-value store under SIGKILL: a child keeps raising best scores and saving them, the
// test kills it at seeded random moments, and every save that had returned must be on disk in a
// file that loads without a damage warning.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/engine/core/log.h"
#include "platform/engine/io/key_value_store.h"
#include "tests/platform/kill_loop.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kKeys = {"TimeModeHighScore", "SurvivalModeHighScore",
                                              "KidModeHighScore"};

// Value v goes to key v % 3, so the values of all keys together count 1, 2, 3, ...
const char* KeyOf(long long value) {
  return kKeys[static_cast<std::size_t>(value % 3)];
}

[[noreturn]] void RaiseBestScores(const fs::path& file, int ack_fd) {
  Log log;
  log.SetEcho(false);
  KeyValueStore store(file, log);
  long long value = 0;
  for (const char* key : kKeys)
    value = std::max<long long>(value, store.GetInt(key));
  while (true) {
    ++value;
    store.SetInt(KeyOf(value), static_cast<int>(value));
    if (!store.Save())
      ::_exit(5);
    killtest::Acknowledge(ack_fd, value);
  }
}

TEST(StoreKillTest, EverySavedBestScoreSurvivesAKillDuringSaving) {
  std::string pattern = (fs::temp_directory_path() / "quibzy-store-kill-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path file = folder / "store.txt";
  fs::path aside = file;
  aside += ".bad";
  // Another file's temporary, which the store's clean-up must leave alone.
  const fs::path neighbour = folder / ".scores.txt.tmp-Ab12Cd";
  std::ofstream(neighbour) << "other\n";

  const int loops = killtest::KillLoops(100);
  std::mt19937 random(20240611);
  // A save is a write, an fsync, a rename and a folder fsync: a few hundred microseconds on a
  // disk, so these delays put the kill anywhere in the first few dozen saves.
  std::uniform_int_distribution<int> delay_us(0, 3000);
  std::array<long long, kKeys.size()> acknowledged{};
  long long last = 0;
  for (int loop = 0; loop < loops && !HasFailure(); ++loop) {
    // Every tenth writer starts without a file, as on a first start, and may die before its
    // first save.
    const bool fresh = loop % 10 == 0;
    if (fresh) {
      fs::remove(file);
      acknowledged.fill(0);
      last = 0;
    }
    const auto run = killtest::RunAndKill(
        [&](int fd) { RaiseBestScores(file, fd); }, std::chrono::microseconds(delay_us(random)),
        fresh ? killtest::KillAfter::kStart : killtest::KillAfter::kFirstSave);
    ASSERT_TRUE(run.has_value());
    ASSERT_TRUE(run->killed) << "kill " << loop << ": the writer stopped by itself";
    for (const long long value : run->acknowledged) {
      ASSERT_EQ(value, last + 1) << "kill " << loop << ": the writer counts on from the file";
      acknowledged[static_cast<std::size_t>(value % 3)] = value;
      last = value;
    }

    Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    KeyValueStore reloaded(file, log);
    reloaded.LockFolder();
    EXPECT_TRUE(reloaded.holdsLock()) << "kill " << loop << ": the lock died with its writer";
    EXPECT_EQ(log.CountAtLeast(LogLevel::kWarning), 0u)
        << "kill " << loop << ": " << log.CapturedLines().front().text;
    EXPECT_FALSE(fs::exists(aside)) << "kill " << loop;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
              fs::exists(file) ? 3 : 2)
        << "kill " << loop << ": only the store, its lock and the neighbour, no temporary";
    long long highest = 0;
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
      const int stored = reloaded.GetInt(kKeys[k], 0);
      EXPECT_GE(stored, acknowledged[k]) << "kill " << loop << ": " << kKeys[k] << " lost a save";
      // Only the one save in flight at the kill may have landed unacknowledged.
      EXPECT_LE(stored, last + 1) << "kill " << loop << ": " << kKeys[k];
      highest = std::max<long long>(highest, stored);
    }
    last = highest;
  }
  EXPECT_TRUE(fs::exists(neighbour));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// A writer killed with the folder's lock in hand: the next writer, loaded before the killed one
// saved anything, takes the lock, and its save keeps the killed one's higher best.
TEST(StoreKillTest, ASecondWriterTakesTheLockOfAWriterKilledHoldingIt) {
  std::string pattern = (fs::temp_directory_path() / "quibzy-store-lock-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path file = folder / "store.txt";
  for (int loop = 0; loop < killtest::KillLoops(5) && !HasFailure(); ++loop) {
    fs::remove(file);
    Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    KeyValueStore second(file, log);
    second.KeepHighest(kKeys[0]);
    const auto run = killtest::RunAndKill(
        [&](int fd) {
          // Holds the lock from its first save on, and keeps raising its best until killed.
          Log child_log;
          child_log.SetEcho(false);
          KeyValueStore first(file, child_log);
          for (int value = 28000;; ++value) {
            first.SetInt(kKeys[0], value);
            if (!first.Save())
              ::_exit(5);
            killtest::Acknowledge(fd, value);
          }
        },
        std::chrono::microseconds(500 * (loop % 10)), killtest::KillAfter::kFirstSave);
    ASSERT_TRUE(run.has_value());
    ASSERT_TRUE(run->killed) << "loop " << loop;
    ASSERT_FALSE(run->acknowledged.empty());
    second.SetInt(kKeys[0], 10);
    ASSERT_TRUE(second.Save()) << "loop " << loop << ": the lock went with the killed writer";
    const KeyValueStore reloaded(file, log);
    EXPECT_GE(reloaded.GetInt(kKeys[0]), run->acknowledged.back()) << "loop " << loop;
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace engine
