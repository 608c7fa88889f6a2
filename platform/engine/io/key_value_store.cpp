// The player's integer settings (sound switch, best scores, ...) kept in one small text file.
#include "platform/engine/io/key_value_store.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/core/number_text.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/locale/translator.h"

namespace engine {

namespace {

// Integers are kept in memory and reconciled with a line-based text file that other running copies
// may also write. Loading parses the file line by line, gathering good entries and problems
// separately, so one bad line does not cost the rest. Setters touch memory only and record which
// keys this run set or removed. Saving makes the folder, tries the lock, reads the file afresh,
// lays those recorded changes over it and replaces it, in that order. One block state, set by
// loading or locking, decides whether saves go ahead.
constexpr std::string_view kHeader = "quibzy-store 1";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::size_t kProblemsShown = 3;

// Takes an unsigned byte because a plain char may be signed: a UTF-8 byte such as 0xC3 would then
// be negative, pass the `< 0x20` test and be escaped needlessly.
bool NeedsEscape(unsigned char c) {
  return c == '%' || c == '=' || c < 0x20 || c == 0x7f;
}

// Each escaped byte becomes '%' and two uppercase hex digits, high half first: '=' is 0x3D, so the
// key "a=b" is written as "a%3Db". Escaping '%' itself keeps a key that already contains "%3D"
// distinct from that one.
std::string EscapeKey(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (NeedsEscape(byte)) {
      out += '%';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

struct Entry {
  std::string key;
  int value = 0;
};

// Either the entry on the line or what is wrong with it.
struct ParsedLine {
  std::optional<Entry> entry;
  std::string_view problem;
};

// Splits at the first '=', which is unambiguous because EscapeKey never leaves a raw '=' in a key.
// "a%3Db=7" gives the key "a=b" and the value 7. The problem texts are string literals, so the
// returned view outlives the line.
ParsedLine ParseEntry(std::string_view line) {
  const std::size_t separator = line.find('=');
  if (separator == std::string_view::npos)
    return {std::nullopt, "no '='"};

  Entry entry;
  const std::string_view key = line.substr(0, separator);
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto byte = static_cast<unsigned char>(key[i]);
    if (byte == '%') {
      const std::optional<char> escaped = HexByteAt(key, i + 1);
      if (!escaped)
        return {std::nullopt, "invalid escape in key"};
      entry.key += *escaped;
      // Skips the two hex digits; the loop's own increment steps over the '%'.
      i += 2;
    } else if (NeedsEscape(byte)) {
      // Only raw control bytes get here: '%' is handled above, and the key ends before the first
      // '='.
      return {std::nullopt, "control byte in key"};
    } else {
      entry.key += key[i];
    }
  }

  const std::string_view value = line.substr(separator + 1);
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, entry.value);
  if (error == std::errc::result_out_of_range)
    return {std::nullopt, "value out of range"};
  // The number must fill the rest of the line: "12x" stops early and is refused, as are an empty
  // value and one with a leading space or '+'.
  if (error != std::errc() || stop != end)
    return {std::nullopt, "value is not a number"};
  return {std::move(entry), {}};
}

// What a read of the file found.
struct FileState {
  enum class Kind { kMissing, kUnreadable, kRead };
  Kind kind = Kind::kMissing;
  std::string contents;
  std::string error;  // for kUnreadable
  std::map<std::string, int, std::less<>> values;
  // May be shorter than problem_count, which goes on counting past the cap; test the count, not
  // this list, to tell whether the file is damaged.
  std::vector<std::string> problems;  // the first kProblemsShown of them
  std::size_t problem_count = 0;
};

// An empty file comes back as kRead with no entries and no problems, since the loop never runs.
FileState ReadStore(const std::filesystem::path& path) {
  FileState state;
  std::optional<std::string> contents =
      ReadWholeFile(path, KeyValueStore::kMaxFileBytes, &state.error);
  if (!contents) {
    std::error_code ignored;
    // The failed read does not say which case it was, so the path is looked up again. Only a
    // definite "not found" counts as missing; a lookup that itself fails leaves the file as
    // unreadable, which keeps it from being replaced.
    const bool missing =
        std::filesystem::status(path, ignored).type() == std::filesystem::file_type::not_found;
    state.kind = missing ? FileState::Kind::kMissing : FileState::Kind::kUnreadable;
    return state;
  }
  state.kind = FileState::Kind::kRead;
  state.contents = std::move(*contents);

  const auto problem = [&](std::string text) {
    if (state.problem_count++ < kProblemsShown)
      state.problems.push_back(std::move(text));
  };
  std::string_view rest = state.contents;
  for (std::size_t line_number = 1; !rest.empty(); ++line_number) {
    const std::size_t newline = rest.find('\n');
    const bool truncated = newline == std::string_view::npos;
    std::string_view line = rest.substr(0, newline);
    rest.remove_prefix(truncated ? rest.size() : newline + 1);
    // Accepts CRLF line ends; the next successful save writes plain '\n' again because the bytes
    // then differ from the serialized text.
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);

    // The header is skipped on the first line only. Repeated further down it has no '=' and counts
    // as a problem, as does a blank line.
    if (line_number == 1 && line == kHeader)
      continue;
    ParsedLine parsed = ParseEntry(line);
    if (line_number == 1) {
      // Keep an entry that lost the header above it rather than drop it.
      problem(parsed.entry ? "missing header" : "bad header");
    } else if (!parsed.entry) {
      problem("line " + std::to_string(line_number) + ": " + std::string(parsed.problem) +
              (truncated ? " (cut off)" : ""));
    }
    if (parsed.entry)
      state.values.insert_or_assign(std::move(parsed.entry->key), parsed.entry->value);
  }
  return state;
}

std::string DamageMessage(const std::filesystem::path& path, const FileState& state) {
  std::string message = "store: '" + path.string() + "' is damaged (";
  for (std::size_t i = 0; i < state.problems.size(); ++i) {
    if (i > 0)
      message += "; ";
    message += state.problems[i];
  }
  // With five problems, three are spelled out and "; 2 more" follows.
  if (state.problem_count > state.problems.size())
    message += "; " + std::to_string(state.problem_count - state.problems.size()) + " more";
  return message + "); kept " + std::to_string(state.values.size()) + " entries";
}

// The map's order makes the output depend on the entries alone, which lets Save compare it byte
// for byte with the file.
std::string Serialize(const std::map<std::string, int, std::less<>>& values) {
  std::string text(kHeader);
  text += '\n';
  for (const auto& [key, value] : values) {
    text += EscapeKey(key);
    text += '=';
    text += std::to_string(value);
    text += '\n';
  }
  return text;
}

// A bare file name has no parent, so "." stands in and the lock file lands in the current folder.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : ".";
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, Log& log)
    : path_(std::move(file)), log_(log) {
  Load();
}

int KeyValueStore::GetInt(std::string_view key, int default_value) const {
  const auto it = values_.find(key);
  return it == values_.end() ? default_value : it->second;
}

// Keeps two rules Save relies on: a key in changed_ is also in values_, and no key is in both
// changed_ and removed_.
void KeyValueStore::SetInt(std::string_view key, int value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else if (it->second != value) {
    it->second = value;
  } else {
    return;
  }
  if (!changed_.contains(key))
    changed_.emplace(key);
  if (const auto removed = removed_.find(key); removed != removed_.end())
    removed_.erase(removed);
  dirty_ = true;
}

void KeyValueStore::Remove(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end())
    values_.erase(it);
  if (const auto it = changed_.find(key); it != changed_.end())
    changed_.erase(it);
  // Recorded even when this run never had the key, because the file may have gained it from
  // another copy.
  if (!removed_.contains(key))
    removed_.emplace(key);
  dirty_ = true;
}

// Keys sharing a prefix sit next to each other in sorted order, so the walk starts at the first
// candidate and stops at the first mismatch. An empty prefix yields every key.
std::vector<std::string> KeyValueStore::KeysStartingWith(std::string_view prefix) const {
  std::vector<std::string> keys;
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix);
       ++it) {
    keys.push_back(it->first);
  }
  return keys;
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return values_.contains(key);
}

void KeyValueStore::KeepHighest(std::string_view key) {
  if (!highest_.contains(key))
    highest_.emplace(key);
}

void KeyValueStore::SetBlock(Block block, std::string reason) {
  block_ = block;
  not_saving_ = std::move(reason);
}

void KeyValueStore::LockFolder() {
  // These two blocks last for the whole run. Returning here also keeps the lock's outcome from
  // overwriting them with kOtherCopy, which can be lifted.
  if (block_ == Block::kNoFile || block_ == Block::kUnreadable)
    return;
  if (!lock_)
    lock_.emplace(FolderOf(path_) / kLockFileName);
  switch (lock_->TryAcquire()) {
    case FolderLock::State::kHeld:
      // Only the block that a busy lock set is cleared here.
      if (block_ == Block::kOtherCopy) {
        SetBlock(Block::kNone, {});
        log_.Info("store: the other copy of the game has closed; saving again");
      }
      return;
    case FolderLock::State::kBusy:
      if (!std::exchange(other_copy_warned_, true)) {
        log_.Warning("store: another Quibzy is running with the data folder '" +
                     FolderOf(path_).string() +
                     "'; this one plays on but saves nothing while the other runs");
      }
      SetBlock(Block::kOtherCopy, N_("Another Quibzy is open, so this one saves nothing."));
      return;
    case FolderLock::State::kUnavailable:
      // A folder that refuses the lock file (read-only, missing) refuses the save too, which
      // then warns with the real reason.
      return;
  }
}

// Extends `message` with the outcome either way, so the caller logs one line that covers both the
// damage and the copy.
bool KeyValueStore::CopyAside(const std::string& contents, std::string& message) {
  std::filesystem::path aside = path_;
  aside += ".bad";
  if (const auto error = WriteFileAtomically(aside, contents)) {
    message += "; could not copy it aside: " + *error;
    return false;
  }
  message += "; original copied to '" + aside.string() + "'";
  copied_aside_ = contents;
  return true;
}

// The pending changes are cleared only after the file is known to hold them, so a failed save can
// simply be tried again.
bool KeyValueStore::Save() {
  if (block_ == Block::kNoFile || block_ == Block::kUnreadable)
    return false;
  if (path_.has_parent_path()) {
    std::error_code error;
    // True only when a folder was actually created, so one that already existed keeps its
    // permissions.
    if (std::filesystem::create_directories(path_.parent_path(), error)) {
      std::filesystem::permissions(path_.parent_path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, error);
    }
    if (error) {
      log_.Warning("store: cannot save '" + path_.string() +
                   "': cannot create its folder: " + error.message());
      return false;
    }
  }
  // Comes after the folder is made, since the lock file lives in it, and before the read, so that
  // while the lock is held no other copy that respects it can write between the read and the
  // replacement.
  LockFolder();
  if (block_ == Block::kOtherCopy)
    return false;

  // What other writers saved since this run loaded the file is kept, unless this run changed
  // the same key since.
  FileState file = ReadStore(path_);
  if (file.kind == FileState::Kind::kUnreadable) {
    log_.Warning("store: cannot save over '" + path_.string() + "': " + file.error);
    return false;
  }
  // Damage that Load or an earlier failed save already copied matches copied_aside_ and is not
  // copied again. With nothing copied yet the optional is empty, which differs from any contents.
  if (file.problem_count > 0 && file.contents != copied_aside_) {
    std::string message = DamageMessage(path_, file);
    const bool copied = CopyAside(file.contents, message);
    log_.Warning(message + (copied ? "" : "; not saving over it"));
    if (!copied)
      return false;
  }
  std::map<std::string, int, std::less<>> merged = std::move(file.values);
  for (const std::string& key : changed_) {
    const int mine = values_.at(key);
    const auto [it, added] = merged.try_emplace(key, mine);
    // If the file holds 120 and this run has 90, a key marked highest stays at 120, while any
    // other key becomes 90.
    if (!added)
      it->second = highest_.contains(key) ? std::max(it->second, mine) : mine;
  }
  for (const std::string& key : removed_) {
    if (const auto it = merged.find(key); it != merged.end())
      merged.erase(it);
  }
  const std::string text = Serialize(merged);
  // A missing file never counts as unchanged, so even a store without entries gets a file with its
  // header.
  const bool unchanged =
      file.kind == FileState::Kind::kRead && file.problem_count == 0 && text == file.contents;
  if (!unchanged) {
    if (const auto error = WriteFileAtomically(path_, text)) {
      log_.Warning("store: " + *error);
      return false;
    }
  }
  // Adopting the merged map also brings in what other copies saved, so GetInt may return new
  // values after a save.
  values_ = std::move(merged);
  changed_.clear();
  removed_.clear();
  // The file is sound now, so any later damage is new and needs its own copy.
  copied_aside_.reset();
  dirty_ = false;
  return true;
}

void KeyValueStore::Load() {
  if (path_.empty()) {
    SetBlock(Block::kNoFile, N_("There is no folder to save in, so nothing is saved."));
    return;
  }
  RemoveLeftoverTemporaries(path_);
  FileState file = ReadStore(path_);
  switch (file.kind) {
    case FileState::Kind::kMissing:
      return;
    case FileState::Kind::kUnreadable:
      log_.Warning("store: " + file.error +
                   "; playing with defaults and saving nothing, so the file stays as it is");
      SetBlock(Block::kUnreadable, N_("The saved scores cannot be read, so nothing is saved."));
      return;
    case FileState::Kind::kRead:
      break;
  }
  values_ = std::move(file.values);
  if (file.problem_count == 0)
    return;
  std::string message = DamageMessage(path_, file);
  if (CopyAside(file.contents, message)) {
    // The sound entries are in memory and the original bytes are kept aside, so the next save may
    // replace the file.
    dirty_ = true;
  } else {
    message += "; playing on but saving nothing, so the file stays as it is";
    SetBlock(Block::kUnreadable, N_("The saved scores are damaged, so nothing is saved."));
  }
  log_.Warning(message);
}

}  // namespace engine
