// The leaderboard database: WAL journal with full syncs, so a posted score survives a crash.
#include "platform/sdk/games/score_store.h"

#include <sqlite3.h>

#include <cctype>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/engine/engine.h"

namespace games {

namespace {

void Warn(const std::string& text) {
  if (engine::Engine::HasCurrent())
    engine::Engine::Current().log().Warning("games: " + text);
}

std::string ErrorOf(sqlite3* db) {
  return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  bool ok() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  void Bind(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY,"
    " board TEXT NOT NULL,"
    " player TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " time REAL NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, score DESC, time, id);";

// Runs a pragma or statement whose single-row answer must be `expected` (if given).
bool Check(sqlite3* db, const char* sql, std::string_view expected) {
  Statement stmt(db, sql);
  if (!stmt.ok() || sqlite3_step(stmt.get()) != SQLITE_ROW)
    return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
  return text != nullptr && std::string_view(text) == expected;
}

// A folder that refuses writes (read-only, full, not ours) fails the set-up with one of these;
// anything else means the file itself is bad.
bool RefusesWrites(sqlite3* db) {
  switch (sqlite3_errcode(db)) {
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

// The file opened for reading only, as a file nobody changes (no locks, no journal files to
// create), so the scores already in it can still be shown.
sqlite3* OpenToRead(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || std::string_view("/-._~").find(c) != std::string_view::npos) {
      uri += c;
    } else {
      constexpr std::string_view kHex = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  uri += "?immutable=1";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
          SQLITE_OK ||
      !Check(db, "PRAGMA quick_check", "ok")) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

}  // namespace

void ScoreStore::Closer::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

ScoreStore::ScoreStore(const std::filesystem::path& file) {
  if (file.empty())
    return;
  std::error_code ec;
  if (file.has_parent_path())
    std::filesystem::create_directories(file.parent_path(), ec);
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<sqlite3, Closer> db(raw);
  if (rc != SQLITE_OK) {
    Warn("leaderboards kept without storage, cannot open " + file.string() + ": " + ErrorOf(raw));
    return;
  }
  sqlite3_busy_timeout(db.get(), 1000);
  // A damaged file fails here ("file is not a database") or in the integrity check.
  const bool sound =
      Check(db.get(), "PRAGMA journal_mode=WAL", "wal") &&
      sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
      Check(db.get(), "PRAGMA quick_check", "ok") &&
      sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!sound && RefusesWrites(db.get())) {
    const std::string reason = ErrorOf(db.get());
    db.reset(OpenToRead(file));
    if (db) {
      Warn("leaderboards shown but not stored, cannot write " + file.string() + ": " + reason);
      db_ = std::move(db);
    } else {
      Warn("leaderboards kept without storage, cannot use " + file.string() + ": " + reason);
    }
    return;
  }
  if (!sound) {
    Warn("leaderboards kept without storage, damaged database " + file.string() + ": " +
         ErrorOf(db.get()));
    return;
  }
  db_ = std::move(db);
}

ScoreStore::~ScoreStore() = default;

bool ScoreStore::Add(std::string_view board, std::string_view player, long long score,
                     double time) {
  if (!db_)
    return false;
  Statement stmt(db_.get(), "INSERT INTO scores (board, player, score, time) VALUES (?, ?, ?, ?)");
  if (!stmt.ok()) {
    Warn("cannot store a score: " + ErrorOf(db_.get()));
    return false;
  }
  stmt.Bind(1, board);
  stmt.Bind(2, player);
  sqlite3_bind_int64(stmt.get(), 3, score);
  sqlite3_bind_double(stmt.get(), 4, time);
  if (sqlite3_step(stmt.get()) != SQLITE_DONE) {
    Warn("cannot store a score: " + ErrorOf(db_.get()));
    return false;
  }
  return true;
}

std::vector<ScoreEntry> ScoreStore::Top(std::string_view board, int count) const {
  std::vector<ScoreEntry> out;
  if (!db_ || count <= 0)
    return out;
  Statement stmt(db_.get(),
                 "SELECT player, score, time FROM scores WHERE board = ?"
                 " ORDER BY score DESC, time ASC, id ASC LIMIT ?");
  if (!stmt.ok())
    return out;
  stmt.Bind(1, board);
  sqlite3_bind_int(stmt.get(), 2, count);
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    out.push_back({name != nullptr ? name : "", sqlite3_column_int64(stmt.get(), 1),
                   sqlite3_column_double(stmt.get(), 2)});
  }
  return out;
}

std::optional<long long> ScoreStore::Best(std::string_view board, std::string_view player) const {
  if (!db_)
    return std::nullopt;
  Statement stmt(db_.get(), "SELECT MAX(score) FROM scores WHERE board = ? AND player = ?");
  if (!stmt.ok())
    return std::nullopt;
  stmt.Bind(1, board);
  stmt.Bind(2, player);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW || sqlite3_column_type(stmt.get(), 0) == SQLITE_NULL)
    return std::nullopt;
  return sqlite3_column_int64(stmt.get(), 0);
}

}  // namespace games
