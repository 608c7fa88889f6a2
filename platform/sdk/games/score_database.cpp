// The leaderboard database's file: checked with lstat before SQLite sees it, opened without
// following a link, its schema compared with the leaderboards' own before any other statement
// runs (so no trigger or view of a planted file ever executes), and set aside when it is not
// a sound leaderboard database.
#include "platform/sdk/games/score_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdk/games/sqlite_statement.h"

namespace games {

namespace {

namespace fs = std::filesystem;

// The leaderboards' schema, exactly as SQLite keeps it in sqlite_master.
constexpr const char* kTable =
    "CREATE TABLE scores ("
    " id INTEGER PRIMARY KEY,"
    " board TEXT NOT NULL,"
    " player TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " time REAL NOT NULL)";
constexpr const char* kIndex =
    "CREATE INDEX scores_by_board ON scores (board, score DESC, time, id)";

struct SchemaEntry {
  std::string type, name, table, sql;
  bool operator==(const SchemaEntry&) const = default;
};

const std::array<SchemaEntry, 2>& ExpectedSchema() {
  static const std::array<SchemaEntry, 2> schema{{
      {"index", "scores_by_board", "scores", kIndex},
      {"table", "scores", "scores", kTable},
  }};
  return schema;
}

// The companions SQLite keeps beside the file in WAL mode.
constexpr std::array<const char*, 2> kCompanions = {"-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  return fs::path(file.string() + std::string(suffix));
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// Why the files at `file` must not be opened ("" when they may, or when there is none).
std::string InspectFiles(const fs::path& file) {
  struct stat main_file {};
  if (::lstat(file.c_str(), &main_file) != 0)
    return "";
  if (S_ISLNK(main_file.st_mode))
    return "is a symbolic link";
  if (!S_ISREG(main_file.st_mode))
    return "is not a regular file";
  std::uintmax_t bytes = static_cast<std::uintmax_t>(main_file.st_size);
  for (const char* suffix : kCompanions) {
    struct stat companion {};
    if (::lstat(WithSuffix(file, suffix).c_str(), &companion) != 0)
      continue;
    if (!S_ISREG(companion.st_mode))
      return std::string("has a ") + suffix + " file that is not a regular file";
    bytes += static_cast<std::uintmax_t>(companion.st_size);
  }
  if (bytes > ScoreDatabase::kMaxBytes)
    return "is larger than " + std::to_string(ScoreDatabase::kMaxBytes >> 20) + " MB";
  return "";
}

// Renames `from` to `to`, replacing whatever an earlier setting-aside left there.
std::optional<std::string> Rename(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) == 0)
    return std::nullopt;
  if (errno != EISDIR && errno != ENOTDIR && errno != ENOTEMPTY && errno != EEXIST)
    return ErrnoText(errno);
  std::error_code ec;
  fs::remove_all(to, ec);
  if (::rename(from.c_str(), to.c_str()) == 0)
    return std::nullopt;
  return ErrnoText(errno);
}

// Moves `file` and its companions to "<file>.bad", "<file>.bad-wal" and "<file>.bad-shm", so the
// set-aside database still opens with its log. The companions go first: a run killed half-way
// then finds the old file still in place and sets it aside again, and a new database never
// meets an old log.
std::optional<std::string> SetAside(const fs::path& file, bool companions_only = false) {
  const fs::path bad = WithSuffix(file, ".bad");
  for (const char* suffix : kCompanions) {
    struct stat st {};
    if (::lstat(WithSuffix(file, suffix).c_str(), &st) != 0)
      continue;
    if (auto failure = Rename(WithSuffix(file, suffix), WithSuffix(bad, suffix)))
      return failure;
  }
  if (companions_only)
    return std::nullopt;
  return Rename(file, bad);
}

// Makes sure an owner-only regular file stands at `file`: a new one is created empty (an empty
// file is an empty database), an old one loses the group's and others' access, as its
// companions do.
std::optional<std::string> PrepareFile(const fs::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      // A log without its database belongs to no database: it must not be replayed into the new.
      // It is looked for once the file is this copy's, so a log another copy starting at the
      // same moment has begun for the file it made is never taken for one.
      if (auto failure = SetAside(file, /*companions_only=*/true)) {
        ::unlink(file.c_str());
        return "cannot set aside an old log: " + *failure;
      }
      return std::nullopt;
    }
    // Another copy made it at the same moment: it is opened as any existing one.
    if (errno != EEXIST)
      return "cannot create it: " + ErrnoText(errno);
  }
  for (const fs::path& part : {file, WithSuffix(file, "-wal"), WithSuffix(file, "-shm")}) {
    const int fd = ::open(part.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat opened {};
    // A folder that refuses writes refuses this too; the file is then only read.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && (opened.st_mode & 077) != 0)
      static_cast<void>(::fchmod(fd, opened.st_mode & 0700));
    ::close(fd);
  }
  return std::nullopt;
}

enum class Verdict {
  kSound,
  kDamaged,        // not a leaderboard database: set aside
  kRefusesWrites,  // the folder or disk refuses writes: open for reading
  kUnusable,       // anything else (busy, out of memory): no storage this run
};

struct Attempt {
  std::unique_ptr<ScoreDatabase> database;
  Verdict verdict = Verdict::kUnusable;
  std::string reason;
  bool busy = false;  // another connection held a lock SQLite does not wait for
};

Attempt Failed(sqlite3* db) {
  const int code = db != nullptr ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM;
  const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  switch (code) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return {nullptr, Verdict::kDamaged, "is damaged: " + message};
    case SQLITE_INTERRUPT:
      return {nullptr, Verdict::kDamaged, "could not be checked in time"};
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return {nullptr, Verdict::kRefusesWrites, message};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {nullptr, Verdict::kUnusable, message, true};
    default:
      return {nullptr, Verdict::kUnusable, message};
  }
}

// Whether the schema is the leaderboards' own; `empty` tells a new file. Reading sqlite_master
// runs nothing the file holds.
std::optional<std::string> CheckSchema(sqlite3* db, bool& empty, bool& failed) {
  SqliteStatement stmt(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
  std::vector<SchemaEntry> found;
  int rc = stmt.ok() ? sqlite3_step(stmt.get()) : SQLITE_ERROR;
  for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt.get()))
    found.push_back({stmt.Text(0), stmt.Text(1), stmt.Text(2), stmt.Text(3)});
  failed = rc != SQLITE_DONE;
  empty = found.empty();
  if (failed || empty)
    return std::nullopt;
  for (const SchemaEntry& entry : found) {
    if (std::find(ExpectedSchema().begin(), ExpectedSchema().end(), entry) ==
        ExpectedSchema().end())
      return "is not a leaderboard database: it holds the " + entry.type + " " + entry.name;
  }
  if (found.size() != ExpectedSchema().size())
    return std::string("is not a leaderboard database: it lacks part of the schema");
  return std::nullopt;
}

// Runs a pragma or statement whose single-row answer must be `expected`; the answer otherwise.
std::optional<std::string> Answer(sqlite3* db, const char* sql, std::string_view expected,
                                  bool& failed) {
  SqliteStatement stmt(db, sql);
  failed = !stmt.ok() || sqlite3_step(stmt.get()) != SQLITE_ROW;
  if (failed)
    return std::nullopt;
  std::string text = stmt.Text(0);
  if (text == expected)
    return std::nullopt;
  return text;
}

bool Exec(ScoreDatabase& database, const char* sql) {
  return sqlite3_exec(database.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The safety settings every connection gets before it reads anything of the file.
bool Configure(ScoreDatabase& database) {
  sqlite3* db = database.get();
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  return Exec(database, "PRAGMA trusted_schema=OFF");
}

// Checks an open connection: the schema, the pages, then the journal set-up (which writes).
Attempt Check(std::unique_ptr<ScoreDatabase> database, bool writable) {
  sqlite3* db = database->get();
  database->Arm(ScoreDatabase::kOpeningBudget);
  if (!Configure(*database))
    return Failed(db);
  bool empty = false;
  bool failed = false;
  if (auto foreign = CheckSchema(db, empty, failed))
    return {nullptr, Verdict::kDamaged, *foreign};
  if (failed)
    return Failed(db);
  if (auto damage = Answer(db, "PRAGMA quick_check", "ok", failed))
    return {nullptr, Verdict::kDamaged, "is damaged: " + *damage};
  if (failed)
    return Failed(db);
  if (writable) {
    if (Answer(db, "PRAGMA journal_mode=WAL", "wal", failed) || failed ||
        !Exec(*database, "PRAGMA synchronous=FULL"))
      return Failed(db);
    if (empty) {
      // Another copy of the game starting at the same moment may make the table first: the
      // write lock is taken before looking again, and a table made meanwhile is checked as any.
      if (!Exec(*database, "BEGIN IMMEDIATE"))
        return Failed(db);
      std::optional<std::string> foreign = CheckSchema(db, empty, failed);
      const std::string create = std::string(kTable) + "; " + kIndex + "; COMMIT;";
      if (foreign || failed || !Exec(*database, empty ? create.c_str() : "COMMIT")) {
        Attempt failure = foreign ? Attempt{nullptr, Verdict::kDamaged, *foreign} : Failed(db);
        Exec(*database, "ROLLBACK");
        return failure;
      }
    }
  }
  database->Arm(ScoreDatabase::kStatementBudget);
  return {std::move(database), Verdict::kSound, ""};
}

Attempt TryOpen(const fs::path& file) {
  // Another copy of the game opening the file at the same moment can hold a lock that SQLite
  // does not wait for (turning a new file into a write-ahead-log database needs the file to
  // itself): such a clash is tried again, within the opening's budget.
  const auto end = std::chrono::steady_clock::now() + ScoreDatabase::kOpeningBudget;
  for (;;) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    auto database = std::make_unique<ScoreDatabase>(raw);
    Attempt attempt = rc != SQLITE_OK ? Failed(raw) : Check(std::move(database), /*writable=*/true);
    if (!attempt.busy || std::chrono::steady_clock::now() >= end)
      return attempt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The file opened for reading only, as a file nobody changes (no locks, no journal files to
// create), so the scores already in it can still be shown.
std::unique_ptr<ScoreDatabase> OpenToRead(const fs::path& file) {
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
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(
      uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
  auto database = std::make_unique<ScoreDatabase>(raw);
  if (rc != SQLITE_OK)
    return nullptr;
  Attempt attempt = Check(std::move(database), /*writable=*/false);
  return attempt.verdict == Verdict::kSound ? std::move(attempt.database) : nullptr;
}

using Opened = ScoreDatabase::Opened;
using Mode = ScoreDatabase::Mode;

Opened WithoutStorage(const fs::path& file, const std::string& why) {
  return {nullptr, Mode::kNone, "leaderboards kept without storage, " + file.string() + " " + why};
}

// Sets the file aside and starts a new database in its place.
Opened StartAgain(const fs::path& file, const std::string& why) {
  if (auto failure = SetAside(file))
    return WithoutStorage(file, why + "; cannot set it aside: " + *failure);
  const std::string told = why + "; set aside as " + WithSuffix(file, ".bad").string();
  if (auto failure = PrepareFile(file))
    return WithoutStorage(file, told + ", and a new one " + *failure);
  Attempt fresh = TryOpen(file);
  if (fresh.verdict != Verdict::kSound)
    return WithoutStorage(file, told + ", and a new one fails: " + fresh.reason);
  return {std::move(fresh.database), Mode::kWritable,
          "leaderboards: " + file.string() + " " + told + ", a new one started"};
}

}  // namespace

ScoreDatabase::ScoreDatabase(sqlite3* db) : db_(db) {
  if (db_ == nullptr)
    return;
  sqlite3_progress_handler(db_, 1000, &ScoreDatabase::OnProgress, this);
  sqlite3_busy_handler(db_, &ScoreDatabase::OnBusy, this);
}

ScoreDatabase::~ScoreDatabase() {
  sqlite3_close_v2(db_);
}

void ScoreDatabase::Arm(std::chrono::milliseconds budget) {
  deadline_ = std::chrono::steady_clock::now() + budget;
}

int ScoreDatabase::OnProgress(void* self) {
  return std::chrono::steady_clock::now() > static_cast<ScoreDatabase*>(self)->deadline_ ? 1 : 0;
}

int ScoreDatabase::OnBusy(void* self, int) {
  if (std::chrono::steady_clock::now() > static_cast<ScoreDatabase*>(self)->deadline_)
    return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

ScoreDatabase::Opened ScoreDatabase::Open(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path())
    fs::create_directories(file.parent_path(), ec);
  if (const std::string foreign = InspectFiles(file); !foreign.empty())
    return StartAgain(file, foreign);
  if (auto failure = PrepareFile(file))
    return WithoutStorage(file, *failure);
  Attempt attempt = TryOpen(file);
  switch (attempt.verdict) {
    case Verdict::kSound:
      return {std::move(attempt.database), Mode::kWritable, ""};
    case Verdict::kDamaged:
      return StartAgain(file, attempt.reason);
    case Verdict::kRefusesWrites:
      if (auto read = OpenToRead(file)) {
        return {std::move(read), Mode::kReadOnly,
                "leaderboards shown but not stored, cannot write " + file.string() + ": " +
                    attempt.reason};
      }
      return WithoutStorage(file, "cannot be used: " + attempt.reason);
    case Verdict::kUnusable:
      break;
  }
  return WithoutStorage(file, "cannot be used: " + attempt.reason);
}

}  // namespace games
