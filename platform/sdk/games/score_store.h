// The local leaderboards' storage: one SQLite row per posted score, queried per board. Rows are
// written by a thread of the store's own, so posting a score never waits on the disk.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace games {

class ScoreDatabase;

struct ScoreEntry {
  std::string player;
  long long score = 0;
  double time = 0.0;  // when it was posted, in the seconds the client's clock gives
};

class ScoreStore {
 public:
  // Runs on the store's writer thread with whether the row was written and synced to disk, and
  // why not (empty when the store cannot write at all, which it said when it was opened).
  using Done = std::function<void(bool ok, const std::string& failure)>;

  // Opens or creates the database, making its folder if needed, and logs at most one warning.
  // A damaged or foreign file (not a regular file, too large, another schema, a trigger or a
  // view) is set aside as "<file>.bad" and a new database started. A file in a folder that
  // refuses writes (read-only or full) is opened for reading: queries answer what it holds,
  // writes fail. Where neither works the store has no storage: queries answer empty, writes
  // fail.
  explicit ScoreStore(const std::filesystem::path& file);
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;
  ~ScoreStore();  // Close()

  bool available() const { return database_ != nullptr; }

  // Queues the row for the writer thread and returns at once; `done` runs on that thread (at
  // once on the caller's when the store cannot write).
  void Post(std::string_view board, std::string_view player, long long score, double time,
            Done done);
  // Queues the removal of every row of `player` (on every board) behind the rows posted
  // before it; `done` as for Post.
  void PostRemoval(std::string_view player, Done done);
  // Posts and waits: whether the row was written (and synced to disk).
  bool Add(std::string_view board, std::string_view player, long long score, double time);
  // Highest scores first; equal scores in the order they were posted; names as
  // SanitizePlayerName leaves them. Queries answer after the rows posted before them are
  // written.
  std::vector<ScoreEntry> Top(std::string_view board, int count = 10) const;
  std::optional<long long> Best(std::string_view board, std::string_view player) const;

  // Returns once every row posted so far is written (or has failed).
  void WaitForWrites() const;

  // Writes what is queued, stops the writer and closes the database; later posts fail and
  // queries answer empty.
  void Close();

 private:
  struct Row {
    std::string board, player;
    long long score = 0;
    double time = 0.0;
    Done done;
    bool removal = false;  // removes the player's rows instead of adding one
  };
  void Queue(Row row);
  void WriterLoop();
  // Writes one row and runs its `done`.
  void WriteRow(Row& row);

  std::unique_ptr<ScoreDatabase> database_;
  bool writable_ = false;
  // Guards the connection: the writer thread and the queries take turns.
  mutable std::mutex database_mutex_;

  mutable std::mutex queue_mutex_;
  mutable std::condition_variable queue_changed_;
  std::deque<Row> queue_;
  bool writing_ = false;
  bool closing_ = false;
  std::thread writer_;
};

}  // namespace games
