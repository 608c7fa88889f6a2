// Parsing and writing input scripts.
#include "app/input_script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/engine/core/number_text.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/ui/input.h"

namespace app {

namespace {

// Turns script text into events and events back into script text. LoadScript reads a size-capped
// file and hands its text to ParseScript, which walks it line by line, drops comments, checks the
// words against the verb and stops at the first error, so a caller gets either the whole list or
// one ScriptError. FormatScriptEvent goes the other way, one event at a time. Escape and Unescape
// are a pair: what one writes, the other must read back, so a change to either needs its match.
constexpr double kMaxTime = 24.0 * 3600.0;
constexpr float kMaxCoordinate = 100000.0f;
// Hours of recorded play; a larger file is no script of ours.
constexpr std::size_t kMaxScriptBytes = 64u << 20;

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

// Reads the whole word as a number or gives nullopt; a number followed by other characters does
// not count. Range checks are left to the caller.
template <class T>
std::optional<T> Number(const std::string& text) {
  if constexpr (std::is_floating_point_v<T>) {
    std::optional<T> value;
    if constexpr (std::is_same_v<T, float>) {
      value = engine::ParseDecimalFloat(text);
    } else {
      value = engine::ParseDecimal(text);
    }
    // NaN has to be refused here: it compares false with everything, so the callers' range checks
    // would let it through.
    if (!value || !std::isfinite(*value))
      return std::nullopt;
    return value;
  } else {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "3x" parses as 3 with ptr short of
    // the end and is refused. Empty and overflowing text is reported through ec.
    if (ec != std::errc() || ptr != end)
      return std::nullopt;
    return value;
  }
}

// The text after the time and the verb, its end's spaces trimmed.
std::string_view RestAfterVerb(std::string_view line) {
  constexpr std::string_view kSpace = " \t\r\v\f";
  std::size_t at = line.find_first_not_of(kSpace);
  // Each round skips one word and the spaces after it. For "1.5 type  hi there " the position goes
  // from 0 to 4 and then to 10, which leaves "hi there" once the end is trimmed.
  for (int word = 0; word < 2 && at != std::string_view::npos; ++word) {
    at = line.find_first_of(kSpace, at);
    if (at != std::string_view::npos)
      at = line.find_first_not_of(kSpace, at);
  }
  if (at == std::string_view::npos)
    return {};
  const std::string_view rest = line.substr(at);
  // The rest starts at a character that is no space, so find_last_not_of finds one and the length
  // is at least 1.
  return rest.substr(0, rest.find_last_not_of(kSpace) + 1);
}

// The text of a type line with its escapes resolved; nullopt, with the reason, for a bad escape.
std::optional<std::string> Unescape(std::string_view text, std::string& error) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash at the very end has no next character; the '\0' used instead matches no case and
    // falls to the unknown-escape error.
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    ++i;
    switch (next) {
      case 'n':
        out += ScriptEvent::kEnter;
        break;
      case 'b':
        out += ScriptEvent::kBackspace;
        break;
      case 's':
        out += ' ';
        break;
      case '\\':
        out += '\\';
        break;
      case 'x': {
        // Here i stands on the 'x', with the digits at i + 1 and i + 2. For "\x23" at index 0, i
        // is 1, the digits are at 2 and 3, i moves to 3 and the loop steps on to 4.
        const std::optional<char> byte = engine::HexByteAt(text, i + 1);
        if (!byte) {
          error = "type: \\x takes two hex digits";
          return std::nullopt;
        }
        out += *byte;
        i += 2;
        break;
      }
      default:
        error = "type: unknown escape; use \\n, \\b, \\s, \\\\ or \\xHH";
        return std::nullopt;
    }
  }
  return out;
}

// Typed text as a type line writes it, so that it reads back the same.
std::string Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a plain char may be signed: UTF-8 bytes from 0x80 up would then be
    // negative, pass the test for control bytes and index kHex out of range.
    const auto byte = static_cast<unsigned char>(text[i]);
    // Enter and Backspace are control bytes too, so they are tested before the general hex case to
    // get their short forms.
    if (text[i] == ScriptEvent::kEnter) {
      out += "\\n";
    } else if (text[i] == ScriptEvent::kBackspace) {
      out += "\\b";
    } else if (text[i] == '\\') {
      out += "\\\\";
    } else if (text[i] == ' ' && (i == 0 || i + 1 == text.size())) {
      // RestAfterVerb trims plain spaces at both ends, so only those need the escape: " a b "
      // becomes "\sa b\s".
      out += "\\s";
    } else if (byte < 0x20 || byte == 0x7f || text[i] == '#') {
      // A bare '#' would be cut off as a comment when the line is parsed. Its byte 0x23 splits
      // into the digits 2 and 3.
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

// Events keep the order of their lines; times are checked one by one but not against each other.
// Line numbers start at 1 and count blank and comment lines too.
std::variant<std::vector<ScriptEvent>, ScriptError> ParseScript(std::string_view text) {
  std::vector<ScriptEvent> events;
  int line_number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // With no newline left, find gives npos and min turns it into the text's size, so a last line
    // without a newline is still read. The next start is then past the size, which ends the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    // The comment goes before the line is split, and for type lines as well.
    if (const auto hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const std::vector<std::string> w = Words(line);
    if (w.empty()) {
      if (end == text.size())
        break;
      continue;
    }
    const auto fail = [&](const std::string& why) { return ScriptError{line_number, why}; };
    ScriptEvent e;
    e.line = line_number;
    const auto time = Number<double>(w[0]);
    if (!time || *time < 0.0 || *time > kMaxTime)
      return fail("the time '" + w[0] + "' is not a number of seconds");
    e.time = *time;
    if (w.size() < 2)
      return fail("a verb must follow the time");
    const std::string& verb = w[1];
    // Fills in e's position and, if given, its pointer. The result is the error, so an empty
    // optional means success. The word count includes the time and the verb: four words for X Y,
    // five with POINTER.
    const auto point = [&](bool pointer_allowed) -> std::optional<ScriptError> {
      const std::size_t max_words = pointer_allowed ? 5 : 4;
      if (w.size() < 4 || w.size() > max_words) {
        return fail(verb + " takes X Y" + (pointer_allowed ? " [POINTER]" : ""));
      }
      const auto x = Number<float>(w[2]);
      const auto y = Number<float>(w[3]);
      if (!x || !y || std::abs(*x) > kMaxCoordinate || std::abs(*y) > kMaxCoordinate) {
        return fail(verb + ": X and Y must be numbers of pixels");
      }
      e.x = *x;
      e.y = *y;
      if (w.size() == 5) {
        const auto p = Number<int>(w[4]);
        if (!p || *p < 0 || *p > 1000)
          return fail(verb + ": POINTER must be 0 to 1000");
        e.pointer = *p;
      }
      return std::nullopt;
    };
    if (verb == "press" || verb == "release") {
      e.verb = verb == "press" ? ScriptEvent::Verb::kPress : ScriptEvent::Verb::kRelease;
      if (auto error = point(true))
        return *error;
    } else if (verb == "tap") {
      e.verb = ScriptEvent::Verb::kTap;
      if (auto error = point(false))
        return *error;
    } else if (verb == "click" || verb == "key" || verb == "screenshot") {
      if (w.size() != 3)
        return fail(verb + " takes one argument");
      e.argument = w[2];
      if (verb == "click")
        e.verb = ScriptEvent::Verb::kClick;
      if (verb == "screenshot")
        e.verb = ScriptEvent::Verb::kScreenshot;
      if (verb == "key") {
        e.verb = ScriptEvent::Verb::kKey;
        // Checked while parsing, so a misspelt key is reported with its line before the run
        // begins.
        if (!engine::KeyFromName(e.argument)) {
          return fail(
              "key takes back, tab, shift+tab, up, down, left, right, enter, space, a, s, d or "
              "f11");
        }
      }
    } else if (verb == "type") {
      e.verb = ScriptEvent::Verb::kType;
      std::string error;
      // Works on the raw line, not on the split words, since splitting would lose how many spaces
      // stood between them.
      std::optional<std::string> text = Unescape(RestAfterVerb(line), error);
      if (!text)
        return fail(error);
      e.argument = std::move(*text);
      if (e.argument.empty())
        return fail("type takes the text to type");
    } else if (verb == "answer-gate") {
      if (w.size() != 2)
        return fail("answer-gate takes nothing");
      e.verb = ScriptEvent::Verb::kAnswerGate;
    } else if (verb == "quit") {
      if (w.size() != 2)
        return fail("quit takes nothing");
      e.verb = ScriptEvent::Verb::kQuit;
    } else {
      return fail("unknown verb '" + verb + "'");
    }
    events.push_back(std::move(e));
  }
  return events;
}

std::variant<std::vector<ScriptEvent>, ScriptError> LoadScript(const std::filesystem::path& file) {
  std::string error;
  const std::optional<std::string> text = engine::ReadWholeFile(file, kMaxScriptBytes, &error);
  if (!text)
    return ScriptError{0, error};
  return ParseScript(*text);
}

std::string FormatScriptEvent(const ScriptEvent& e) {
  char time[32];
  // Fixed notation with nine decimals rounds by at most half a nanosecond, well inside the
  // player's kDueTolerance of a microsecond.
  std::snprintf(time, sizeof time, "%.9f", e.time);
  const auto point = [&](const char* verb) {
    char buffer[96];
    // Nine significant digits are enough to bring any float back to the same value. The pointer is
    // written even when it is 0.
    std::snprintf(buffer, sizeof buffer, "%s %s %.9g %.9g %d", time, verb, e.x, e.y, e.pointer);
    return std::string(buffer);
  };
  switch (e.verb) {
    case ScriptEvent::Verb::kPress:
      return point("press");
    case ScriptEvent::Verb::kRelease:
      return point("release");
    case ScriptEvent::Verb::kTap: {
      char buffer[96];
      // A tap is written without its pointer, because the parser refuses a fifth word for this
      // verb.
      std::snprintf(buffer, sizeof buffer, "%s tap %.9g %.9g", time, e.x, e.y);
      return buffer;
    }
    case ScriptEvent::Verb::kClick:
      return std::string(time) + " click " + e.argument;
    case ScriptEvent::Verb::kKey:
      return std::string(time) + " key " + e.argument;
    case ScriptEvent::Verb::kScreenshot:
      return std::string(time) + " screenshot " + e.argument;
    case ScriptEvent::Verb::kAnswerGate:
      return std::string(time) + " answer-gate";
    case ScriptEvent::Verb::kType:
      return std::string(time) + " type " + Escape(e.argument);
    case ScriptEvent::Verb::kQuit:
      return std::string(time) + " quit";
  }
  return {};
}

}  // namespace app
