// The player's name as the games service keeps and shows it: one line of at most 32 characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace games {

inline constexpr std::size_t kMaxPlayerNameLength = 32;  // Unicode code points

// `name` made safe to store and draw: bytes that are not UTF-8 are dropped, line breaks and tabs
// become spaces, other control and direction-override characters are dropped, runs of spaces
// become one and the ends are trimmed, and the rest is cut after kMaxPlayerNameLength code points
// (never inside one). Reads only as much of `name` as it keeps, so a huge name costs nothing.
// Nothing left gives "Player".
std::string SanitizePlayerName(std::string_view name);

// The same cleaning, with nothing left giving "" (a name the player may go without).
std::string CleanPlayerName(std::string_view name);
// The same cleaning for a name still being typed: a space at the end stays, as the next word
// may follow it (it counts towards the length).
std::string CleanTypedPlayerName(std::string_view name);

}  // namespace games
