// The player's integer settings (sound switch, best scores, ...) kept in one small text file.
#include "platform/engine/key_value_store.h"

#include <charconv>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/atomic_file.h"
#include "platform/engine/log.h"

namespace engine {

namespace {

// Keeps integer settings in a sorted map and mirrors them in a text file. The constructor loads
// the file at once; reads and changes then touch only the map, and nothing reaches the disk until
// Save is called. Loading cuts the contents into lines and hands them to ParseEntry, which undoes
// the escaping that EscapeKey applies on saving. The dirty flag joins the two halves: a changed
// value or a damaged file sets it, and a successful save clears it.
constexpr std::string_view kHeader = "quibzy-store 1";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::size_t kProblemsShown = 3;

// Besides the escape sign and the separator, this covers the line breaks, so a key holding a
// newline still fills one line. Bytes from 0x80 up pass, which leaves UTF-8 keys readable.
bool NeedsEscape(unsigned char c) {
  return c == '%' || c == '=' || c < 0x20 || c == 0x7f;
}

std::string EscapeKey(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (const char c : key) {
    // Where char is signed, a UTF-8 byte would be negative and the shift below would index outside
    // kHexDigits.
    const auto byte = static_cast<unsigned char>(c);
    if (NeedsEscape(byte)) {
      out += '%';
      // '=' is 0x3D: the halves 3 and 13 pick '3' and 'D', giving "%3D".
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// Returns -1 for anything but a hex digit. Lower case is read too, though saving writes upper
// case.
int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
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

ParsedLine ParseEntry(std::string_view line) {
  // The first '=' is the separator, since one inside a key is written as %3D. An empty line has
  // none and so counts as a problem.
  const std::size_t separator = line.find('=');
  if (separator == std::string_view::npos)
    return {std::nullopt, "no '='"};

  Entry entry;
  const std::string_view key = line.substr(0, separator);
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto byte = static_cast<unsigned char>(key[i]);
    if (byte == '%') {
      // A digit missing at the end of the key counts as invalid, so "%4" is refused instead of
      // read past its end.
      const int high = i + 1 < key.size() ? HexValue(key[i + 1]) : -1;
      const int low = i + 2 < key.size() ? HexValue(key[i + 2]) : -1;
      if (high < 0 || low < 0)
        return {std::nullopt, "invalid escape in key"};
      entry.key += static_cast<char>(high * 16 + low);
      // Skips the two digits; the loop's own step skips the '%'.
      i += 2;
    } else if (NeedsEscape(byte)) {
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
  // Parsing must use up the whole value: "12x" stops at the 'x' and is refused, as is an empty
  // value.
  if (error != std::errc() || stop != end)
    return {std::nullopt, "value is not a number"};
  return {std::move(entry), {}};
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

void KeyValueStore::SetInt(std::string_view key, int value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
    dirty_ = true;
  } else if (it->second != value) {
    it->second = value;
    dirty_ = true;
  }
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return values_.contains(key);
}

bool KeyValueStore::Save() {
  // A bare file name has no parent, so there is no folder to create.
  if (path_.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    if (error) {
      log_.Warning("store: cannot save '" + path_.string() +
                   "': cannot create its folder: " + error.message());
      return false;
    }
  }
  std::string text(kHeader);
  text += '\n';
  for (const auto& [key, value] : values_) {
    text += EscapeKey(key);
    text += '=';
    text += std::to_string(value);
    text += '\n';
  }
  if (const auto error = WriteFileAtomically(path_, text)) {
    log_.Warning("store: " + *error);
    return false;
  }
  // Reached only once the file is written; the failing returns above leave the flag as it was.
  dirty_ = false;
  return true;
}

void KeyValueStore::Load() {
  RemoveLeftoverTemporaries(path_);
  std::string read_error;
  const std::optional<std::string> contents = ReadWholeFile(path_, &read_error);
  if (!contents) {
    std::error_code ignored;
    // No file yet is normal and passes silently; any other reason for the failed read is logged.
    // Either way the map stays empty.
    if (std::filesystem::status(path_, ignored).type() == std::filesystem::file_type::not_found) {
      return;
    }
    log_.Warning("store: " + read_error + "; using defaults");
    return;
  }

  std::vector<std::string> problems;
  std::string_view rest = *contents;
  for (std::size_t line_number = 1; !rest.empty(); ++line_number) {
    const std::size_t newline = rest.find('\n');
    const bool truncated = newline == std::string_view::npos;
    std::string_view line = rest.substr(0, newline);
    // A newline at the very end leaves nothing over, so it does not produce an extra empty line.
    rest.remove_prefix(truncated ? rest.size() : newline + 1);
    // Accepts CRLF line ends; a '\r' left on would make the value fail as not a number.
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);

    if (line_number == 1 && line == kHeader)
      continue;
    ParsedLine parsed = ParseEntry(line);
    if (line_number == 1) {
      // Keep an entry that lost the header above it rather than drop it.
      problems.emplace_back(parsed.entry ? "missing header" : "bad header");
    } else if (!parsed.entry) {
      problems.push_back("line " + std::to_string(line_number) + ": " +
                         std::string(parsed.problem) + (truncated ? " (cut off)" : ""));
    }
    // Outside the branches above so that an entry on the first line is stored as well.
    if (parsed.entry)
      values_.insert_or_assign(std::move(parsed.entry->key), parsed.entry->value);
  }
  if (problems.empty())
    return;

  std::string message = "store: '" + path_.string() + "' is damaged (";
  for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
    if (i > 0)
      message += "; ";
    message += problems[i];
  }
  // With five problems, three are spelled out and "2 more" follows.
  if (problems.size() > kProblemsShown) {
    message += "; " + std::to_string(problems.size() - kProblemsShown) + " more";
  }
  message += "); kept " + std::to_string(values_.size()) + " entries";
  std::filesystem::path aside = path_;
  aside += ".bad";
  // Copies the bytes as they were read, before a later save replaces the damaged file.
  if (const auto error = WriteFileAtomically(aside, *contents)) {
    message += "; could not copy it aside: " + *error;
  } else {
    message += "; original copied to '" + aside.string() + "'";
  }
  log_.Warning(message);
  dirty_ = true;
}

}  // namespace engine
