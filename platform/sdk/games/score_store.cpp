// The leaderboard database: WAL journal with full syncs, so a posted score survives a crash;
// rows are written on the store's writer thread, one at a time, in the order they were posted.
#include "platform/sdk/games/score_store.h"

#include <sqlite3.h>

#include <future>
#include <utility>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/threads.h"
#include "platform/sdk/games/player_name.h"
#include "platform/sdk/games/score_database.h"
#include "platform/sdk/games/sqlite_statement.h"

namespace games {

// Sends score writes through a queue and answers queries over the same SQLite connection. Post and
// PostRemoval hand rows to Queue, WriterLoop takes them out and WriteRow runs the SQL and reports
// through `done`. Top and Best wait for the queue to empty, then use the connection themselves.
// queue_mutex_ guards the queue, database_mutex_ the connection, and no method here holds both at
// once. Without threads, Queue calls WriteRow directly.
ScoreStore::ScoreStore(const std::filesystem::path& file) {
  if (file.empty())
    return;
  ScoreDatabase::Opened opened = ScoreDatabase::Open(file);
  if (!opened.warning.empty() && engine::Engine::HasCurrent())
    engine::Engine::Current().log().Warning("games: " + opened.warning);
  database_ = std::move(opened.database);
  writable_ = opened.mode == ScoreDatabase::Mode::kWritable;
  if (writable_ && engine::kHasThreads)
    writer_ = std::thread([this] { WriterLoop(); });
}

ScoreStore::~ScoreStore() {
  Close();
}

void ScoreStore::Close() {
  {
    std::lock_guard lock(queue_mutex_);
    closing_ = true;
  }
  queue_changed_.notify_all();
  // The join comes before database_mutex_ is taken, because the writer needs that mutex to finish
  // the rows still queued. A second Close, as from the destructor, finds nothing to join.
  if (writer_.joinable())
    writer_.join();
  std::lock_guard lock(database_mutex_);
  database_.reset();
  writable_ = false;
}

void ScoreStore::Post(std::string_view board, std::string_view player, long long score, double time,
                      Done done) {
  Queue({std::string(board), std::string(player), score, time, std::move(done)});
}

void ScoreStore::PostRemoval(std::string_view player, Done done) {
  Queue({.player = std::string(player), .done = std::move(done), .removal = true});
}

void ScoreStore::Queue(Row row) {
  bool in_place = false;
  {
    std::lock_guard lock(queue_mutex_);
    // Without threads the row is written in place (after the lock: `done` may post again).
    in_place = writable_ && !closing_ && !engine::kHasThreads;
    if (writable_ && !closing_ && engine::kHasThreads) {
      queue_.push_back(std::move(row));
      // The writer and waiting queries share this condition variable, so waking just one thread
      // could pick a query and leave the writer asleep.
      queue_changed_.notify_all();
      return;
    }
  }
  if (in_place) {
    WriteRow(row);
    return;
  }
  // Why was said once when the store was opened.
  if (row.done)
    row.done(false, "");
}

bool ScoreStore::Add(std::string_view board, std::string_view player, long long score,
                     double time) {
  std::promise<bool> written;
  std::future<bool> result = written.get_future();
  Post(board, player, score, time,
       [&written](bool ok, const std::string&) { written.set_value(ok); });
  return result.get();
}

void ScoreStore::WriterLoop() {
  while (true) {
    Row row;
    {
      std::unique_lock lock(queue_mutex_);
      queue_changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      // Only an empty queue ends the loop: with closing_ set and three rows left, all three are
      // written first.
      if (queue_.empty())
        return;
      row = std::move(queue_.front());
      queue_.pop_front();
      // Set under the same lock as the pop, so WaitForWrites cannot see an empty queue while this
      // row is unwritten.
      writing_ = true;
    }
    WriteRow(row);
    {
      std::lock_guard lock(queue_mutex_);
      // Cleared after `done` has returned, so a query made inside `done` on this thread would wait
      // for itself.
      writing_ = false;
    }
    queue_changed_.notify_all();
  }
}

void ScoreStore::WriteRow(Row& row) {
  bool ok = false;
  std::string failure;
  {
    std::lock_guard lock(database_mutex_);
    database_->Arm(ScoreDatabase::kWriteBudget);
    SqliteStatement stmt(
        database_->get(),
        row.removal ? "DELETE FROM scores WHERE player = ?"
                    : "INSERT INTO scores (board, player, score, time) VALUES (?, ?, ?, ?)");
    if (stmt.ok() && row.removal) {
      stmt.Bind(1, row.player);
      // A removal that matches no row also ends in SQLITE_DONE and counts as a success.
      ok = sqlite3_step(stmt.get()) == SQLITE_DONE;
    } else if (stmt.ok()) {
      stmt.Bind(1, row.board);
      stmt.Bind(2, row.player);
      sqlite3_bind_int64(stmt.get(), 3, row.score);
      sqlite3_bind_double(stmt.get(), 4, row.time);
      ok = sqlite3_step(stmt.get()) == SQLITE_DONE;
    }
    // Copied under the lock, since the next call on the connection may replace the message. A
    // statement that did not prepare lands here too.
    if (!ok)
      failure = sqlite3_errmsg(database_->get());
  }
  if (row.done)
    row.done(ok, failure);
}

void ScoreStore::WaitForWrites() const {
  std::unique_lock lock(queue_mutex_);
  queue_changed_.wait(lock, [this] { return !writing_ && queue_.empty(); });
}

std::vector<ScoreEntry> ScoreStore::Top(std::string_view board, int count) const {
  std::vector<ScoreEntry> out;
  // SQLite takes a negative LIMIT as no limit, so -1 would return the whole board.
  if (count <= 0)
    return out;
  // This wait must precede locking database_mutex_, which the writer needs to empty the queue.
  WaitForWrites();
  std::lock_guard lock(database_mutex_);
  if (!database_)
    return out;
  database_->Arm(ScoreDatabase::kStatementBudget);
  SqliteStatement stmt(database_->get(),
                       "SELECT player, score, time FROM scores WHERE board = ?"
                       " ORDER BY score DESC, time ASC, id ASC LIMIT ?");
  if (!stmt.ok())
    return out;
  stmt.Bind(1, board);
  sqlite3_bind_int(stmt.get(), 2, count);
  // Anything but a row ends the list, so a query interrupted by its budget returns the rows read
  // so far.
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    // A name another program wrote is cleaned as one entering here would be.
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    const std::string_view player(name != nullptr ? name : "",
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 0)));
    out.push_back({SanitizePlayerName(player), sqlite3_column_int64(stmt.get(), 1),
                   sqlite3_column_double(stmt.get(), 2)});
  }
  return out;
}

std::optional<long long> ScoreStore::Best(std::string_view board, std::string_view player) const {
  WaitForWrites();
  std::lock_guard lock(database_mutex_);
  if (!database_)
    return std::nullopt;
  database_->Arm(ScoreDatabase::kStatementBudget);
  SqliteStatement stmt(database_->get(),
                       "SELECT MAX(score) FROM scores WHERE board = ? AND player = ?");
  if (!stmt.ok())
    return std::nullopt;
  stmt.Bind(1, board);
  stmt.Bind(2, player);
  // MAX without GROUP BY gives one row even when nothing matches; its NULL would otherwise read as
  // a score of 0.
  if (sqlite3_step(stmt.get()) != SQLITE_ROW || sqlite3_column_type(stmt.get(), 0) == SQLITE_NULL)
    return std::nullopt;
  return sqlite3_column_int64(stmt.get(), 0);
}

}  // namespace games
