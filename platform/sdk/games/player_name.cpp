// Cleaning the player's name where it enters: the login name or a name the program is given.
#include "platform/sdk/games/player_name.h"

#include <cstdint>
#include <optional>

namespace games {

namespace {

// Decodes the code point at `at`, advancing past it; nullopt (advancing one byte) for a byte that
// does not start a well-formed, shortest-form UTF-8 sequence of a scalar value.
std::optional<char32_t> Decode(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  std::size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    ++at;
    return std::nullopt;
  }
  if (text.size() - at < length) {
    ++at;
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return std::nullopt;
    }
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return std::nullopt;
  }
  at += length;
  return code;
}

bool IsLineBreakOrTab(char32_t c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x85 ||
         c == 0x2028 || c == 0x2029;
}

// C0 and C1 controls, DEL, and the marks that reorder the text around them.
bool IsDropped(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200E && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

std::string Clean(std::string_view name, bool keep_end_space) {
  std::string out;
  std::size_t kept = 0;
  bool space_pending = false;
  for (std::size_t at = 0; at < name.size() && kept < kMaxPlayerNameLength;) {
    const std::size_t start = at;
    const std::optional<char32_t> code = Decode(name, at);
    if (!code)
      continue;
    if (*code == ' ' || IsLineBreakOrTab(*code)) {
      space_pending = !out.empty();
      continue;
    }
    if (IsDropped(*code))
      continue;
    if (space_pending) {
      // A space is kept only with a character after it.
      if (kept + 1 == kMaxPlayerNameLength)
        break;
      out += ' ';
      ++kept;
      space_pending = false;
    }
    out.append(name.substr(start, at - start));
    ++kept;
  }
  if (keep_end_space && space_pending && kept < kMaxPlayerNameLength)
    out += ' ';
  return out;
}

}  // namespace

std::string SanitizePlayerName(std::string_view name) {
  std::string out = Clean(name, false);
  if (out.empty())
    return "Player";
  return out;
}

std::string CleanPlayerName(std::string_view name) {
  return Clean(name, false);
}

std::string CleanTypedPlayerName(std::string_view name) {
  return Clean(name, true);
}

}  // namespace games
