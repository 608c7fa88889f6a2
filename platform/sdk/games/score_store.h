// The local leaderboards' storage: one SQLite row per posted score, queried per board.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace games {

struct ScoreEntry {
  std::string player;
  long long score = 0;
  double time = 0.0;  // when it was posted, in the seconds the client's clock gives
};

class ScoreStore {
 public:
  // Opens or creates the database, making its folder if needed. A file that cannot be opened
  // or is not a sound database logs one warning and leaves the store without storage: every
  // query then answers empty and nothing is written. A file in a folder that refuses writes
  // (read-only or full) is opened for reading: queries answer what it holds, Add fails.
  explicit ScoreStore(const std::filesystem::path& file);
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;
  ~ScoreStore();

  bool available() const { return db_ != nullptr; }

  // Returns whether the row was written (and synced to disk).
  bool Add(std::string_view board, std::string_view player, long long score, double time);
  // Highest scores first; equal scores in the order they were posted.
  std::vector<ScoreEntry> Top(std::string_view board, int count = 10) const;
  std::optional<long long> Best(std::string_view board, std::string_view player) const;

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace games
