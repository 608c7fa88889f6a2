// The player's integer settings (sound switch, best scores, ...) kept in one small text file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/io/folder_lock.h"

namespace engine {

class Log;

// The file is UTF-8 text: the line "quibzy-store 1", then one "key=value" line per entry,
// sorted by key so saved files are stable. Values are decimal 32-bit signed integers. In keys
// '%', '=' and the control bytes (below 0x20, and 0x7f) are written as %XX, so any key
// survives a save and load.
//
// A damaged file never stops the game: every entry that still parses is kept (a later
// duplicate wins), the file is copied aside as "<file>.bad" and one warning is logged; a file
// whose copy aside fails is never replaced. A file that exists but cannot be read (no
// permission, larger than kMaxFileBytes, not a regular file) is never replaced either: the
// run plays with defaults and saves nothing. A missing or empty file simply means no entries.
// Loading also removes the temporary files of saves that were killed before they finished.
//
// Several copies of the game may share one folder. The copy holding the folder's lock
// (kLockFileName, an flock) saves; the others play on and save nothing until a later save of
// theirs finds the lock free. Each save reads the file again first and writes only the keys
// this run changed over what the file holds: the last writer wins a key, except that a key
// marked KeepHighest keeps the higher value, so no save lowers a best another writer raised.
class KeyValueStore {
 public:
  static constexpr const char* kLockFileName = "quibzy.lock";
  // Far more than any store of ours: a few dozen short lines.
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  // Loads at once. An empty path keeps the values in memory only: nothing is read or saved.
  KeyValueStore(std::filesystem::path file, Log& log);

  int GetInt(std::string_view key, int default_value = 0) const;
  void SetInt(std::string_view key, int value);  // setting the current value is no change
  bool HasKey(std::string_view key) const;
  // Forgets the key; the next save removes it from the file, whatever another copy saved
  // under it meanwhile (a best included). Setting it again undoes the removal.
  void Remove(std::string_view key);
  // The keys that start with `prefix`, sorted.
  std::vector<std::string> KeysStartingWith(std::string_view prefix) const;
  // Marks a key whose saved value only ever rises, such as a best score.
  void KeepHighest(std::string_view key);

  // Takes the folder's lock for the rest of the run when it is free; when another copy holds
  // it, warns once. Save calls this too, so a copy that started second saves once the first
  // has closed.
  void LockFolder();

  // Merges into the file and replaces it atomically, creating its folder if needed. On
  // failure logs one warning and returns false; the old file stays intact and the values stay
  // in memory (still dirty). A run that saves nothing (see notSaving) returns false quietly.
  bool Save();

  // Why this run saves nothing, in words for the player; empty while saves go ahead.
  const std::string& notSaving() const { return not_saving_; }
  bool holdsLock() const { return lock_ && lock_->held(); }

  // Changed since the last load or save. A damaged file loads as dirty, so the next save
  // replaces it with a clean one.
  bool dirty() const { return dirty_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  enum class Block { kNone, kNoFile, kUnreadable, kOtherCopy };

  void Load();
  bool CopyAside(const std::string& contents, std::string& message);
  void SetBlock(Block block, std::string reason);

  std::filesystem::path path_;
  Log& log_;
  std::map<std::string, int, std::less<>> values_;
  std::set<std::string, std::less<>> changed_;  // keys this run set since its last save
  std::set<std::string, std::less<>> removed_;  // keys this run removed since its last save
  std::set<std::string, std::less<>> highest_;
  std::optional<FolderLock> lock_;
  // The damaged bytes already copied aside, so saves do not copy them again.
  std::optional<std::string> copied_aside_;
  Block block_ = Block::kNone;
  std::string not_saving_;
  bool other_copy_warned_ = false;
  bool dirty_ = false;
};

}  // namespace engine
