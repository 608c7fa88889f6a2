// The player's integer settings (sound switch, best scores, ...) kept in one small text file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;

// The file is UTF-8 text: the line "quibzy-store 1", then one "key=value" line per entry,
// sorted by key so saved files are stable. Values are decimal 32-bit signed integers. In keys
// '%', '=' and the control bytes (below 0x20, and 0x7f) are written as %XX, so any key
// survives a save and load.
//
// A damaged file never stops the game: every entry that still parses is kept (a later
// duplicate wins), the file is copied aside as "<file>.bad" and one warning is logged. A
// missing or empty file simply means no entries. Loading also removes the temporary files of
// saves that were killed before they finished.
class KeyValueStore {
 public:
  KeyValueStore(std::filesystem::path file, Log& log);  // loads at once

  int GetInt(std::string_view key, int default_value = 0) const;
  void SetInt(std::string_view key, int value);  // setting the current value is no change
  bool HasKey(std::string_view key) const;

  // Replaces the file atomically, creating its folder if needed. On failure logs one warning
  // and returns false; the old file stays intact and the values stay in memory (still dirty).
  bool Save();

  // Changed since the last load or save. A damaged file loads as dirty, so the next save
  // replaces it with a clean one.
  bool dirty() const { return dirty_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  void Load();

  std::filesystem::path path_;
  Log& log_;
  std::map<std::string, int, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace engine
