// Numbers to text and back, the same on every platform: the shortest text that reads back as
// the same value (std::to_chars' rules) and a strict decimal parse (std::from_chars' grammar).
// Some standard libraries lack the floating-point forms of those two, so the game uses these.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Shortest round-trip text: plain or scientific, whichever is shorter (plain on a tie);
// 1 gives "1", 0.5 gives "0.5", 1e+20 stays "1e+20".
std::string ShortestText(double value);
std::string ShortestText(float value);
// The same digits, always in plain notation (12.5f gives "12.5", 1e6f gives "1000000").
std::string ShortestFixedText(float value);

// The whole of `text` as a decimal number: an optional '-', digits with an optional '.', an
// optional exponent. None for anything else (no '+', spaces, hex, inf or nan) or when out of
// range.
std::optional<double> ParseDecimal(std::string_view text);
// The same, rounded once, straight to the nearest float.
std::optional<float> ParseDecimalFloat(std::string_view text);

// The byte written as two hex digits (either case) at `at` in `text`; none when `text` has no two
// hex digits there.
std::optional<char> HexByteAt(std::string_view text, std::size_t at);

}  // namespace engine
