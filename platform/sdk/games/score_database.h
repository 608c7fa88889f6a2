// Opening the leaderboard database as outside input: the file is checked before SQLite reads
// it, its schema must be exactly the leaderboards' own, and every statement runs on a time
// budget. A damaged or foreign file is set aside as "<name>.bad" and a new database started.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace games {

// One SQLite connection whose statements are interrupted once their budget is spent, and whose
// waits for another process's lock end there too.
class ScoreDatabase {
 public:
  // The largest file (with its write-ahead log) that is opened: some hundred thousand scores.
  static constexpr std::uintmax_t kMaxBytes = 32u << 20;
  // What one statement may take: a query on the main thread a few milliseconds; a write on the
  // store's own thread, where a slow disk must not cost a score, a second; opening, which
  // checks the whole file before the first frame, five.
  static constexpr std::chrono::milliseconds kStatementBudget{10};
  static constexpr std::chrono::milliseconds kWriteBudget{1000};
  static constexpr std::chrono::milliseconds kOpeningBudget{5000};

  enum class Mode {
    kNone,      // no storage: queries answer empty, writes fail
    kReadOnly,  // the folder refuses writes: the scores in it are shown, writes fail
    kWritable,
  };

  struct Opened {
    std::unique_ptr<ScoreDatabase> database;  // null for Mode::kNone
    Mode mode = Mode::kNone;
    // The one line to log (no line: a sound database, or a new one in an empty place).
    std::string warning;
  };

  // Opens `file`, creating it (owner-only) with the leaderboards' schema where there is none.
  static Opened Open(const std::filesystem::path& file);

  // Takes over an open connection and sets its budget handlers.
  explicit ScoreDatabase(sqlite3* db);
  ScoreDatabase(const ScoreDatabase&) = delete;
  ScoreDatabase& operator=(const ScoreDatabase&) = delete;
  ~ScoreDatabase();

  sqlite3* get() const { return db_; }
  // Starts the budget of the next statement.
  void Arm(std::chrono::milliseconds budget);

 private:
  static int OnProgress(void* self);
  static int OnBusy(void* self, int tries);

  sqlite3* db_;
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace games
