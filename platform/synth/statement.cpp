// A score split into statements (one per line), and reading a statement's values in order.
#include "platform/synth/statement.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/core/number_text.h"

#include "platform/synth/limits.h"
#include "platform/synth/note_name.h"

namespace synth {
namespace {

// Cuts score text into one statement per line that has words, and hands out a statement's words
// from left to right. Word takes the next one and moves next_ on; Number, Integer, Seconds and
// Frequency build on it and on ParseNumber, which checks the range. Callers read the values in the
// order they are written and then call End, which refuses what is left. Statements hold views, so
// the text must outlive them.
std::optional<double> ToDouble(std::string_view word) {
  if (!word.empty() && word.front() == '+')
    word.remove_prefix(1);
  const std::optional<double> value = engine::ParseDecimal(word);
  // A NaN would slip through the range check in ParseNumber, where both comparisons with it are
  // false.
  if (!value || !std::isfinite(*value))
    return std::nullopt;
  return value;
}

}  // namespace

Statement::Statement(int line, std::vector<std::string_view> words)
    : line_(line), words_(std::move(words)) {}

// Moves on only when the word matches, so a caller can try several words in turn.
bool Statement::Accept(std::string_view word) {
  if (AtEnd() || words_[next_] != word)
    return false;
  ++next_;
  return true;
}

ScoreError Statement::Error(std::string message) const {
  return {line_, std::move(message)};
}

Problem Statement::Word(std::string_view what, std::string_view& out) {
  if (AtEnd())
    return Error(std::string(keyword()) + ": missing " + std::string(what));
  out = words_[next_++];
  return std::nullopt;
}

// Parses digits but quotes word in errors, so '250ms' is shown as written although only 250 is
// read. Both limits are allowed values, and out is left alone on failure.
Problem Statement::ParseNumber(std::string_view what, std::string_view word,
                               std::string_view digits, double min, double max,
                               std::string_view unit, double& out) {
  const std::optional<double> value = ToDouble(digits);
  if (!value)
    return Error(std::string(keyword()) + ": " + std::string(what) + " should be a number, not '" +
                 std::string(word) + "'");
  if (*value < min || *value > max)
    return Error(std::string(keyword()) + ": " + std::string(what) + " must be from " +
                 FormatNumber(min) + " to " + FormatNumber(max) + std::string(unit) + ", not " +
                 std::string(word));
  out = *value;
  return std::nullopt;
}

Problem Statement::Number(std::string_view what, double min, double max, double& out) {
  std::string_view word;
  if (Problem p = Word(what, word))
    return p;
  return ParseNumber(what, word, word, min, max, "", out);
}

Problem Statement::Integer(std::string_view what, int min, int max, int& out) {
  std::string_view word;
  if (Problem p = Word(what, word))
    return p;
  double value = 0;
  if (Problem p = ParseNumber(what, word, word, min, max, "", value))
    return p;
  if (value != std::floor(value))
    return Error(std::string(keyword()) + ": " + std::string(what) +
                 " should be a whole number, not " + std::string(word));
  // The range check has already kept the value between two ints, so the cast cannot overflow.
  out = static_cast<int>(value);
  return std::nullopt;
}

Problem Statement::Seconds(std::string_view what, double max, double& out) {
  std::string_view word;
  if (Problem p = Word(what, word))
    return p;
  std::string_view digits = word;
  double scale = 1;
  // Tested before 's', since '250ms' ends in that too.
  if (digits.size() > 2 && digits.ends_with("ms")) {
    digits.remove_suffix(2);
    scale = 0.001;
  } else if (digits.size() > 1 && digits.ends_with("s")) {
    digits.remove_suffix(1);
  }
  double value = 0;
  // The limit is scaled to the unit written: with a max of 2 s, '250ms' is checked against 2000
  // and gives 0.25.
  if (Problem p = ParseNumber(what, word, digits, 0, max / scale, scale == 1 ? " s" : " ms", value))
    return p;
  out = value * scale;
  return std::nullopt;
}

Problem Statement::Frequency(std::string_view what, double& out) {
  std::string_view word;
  if (Problem p = Word(what, word))
    return p;
  // Note names are tried first; they start with a letter, so a plain number falls through to
  // ParseNumber.
  if (const std::optional<int> midi = ParseNoteName(word)) {
    out = NoteFrequency(*midi);
    if (out > limits::kMaxHz)
      return Error(std::string(keyword()) + ": note " + std::string(word) + " is above " +
                   FormatNumber(limits::kMaxHz) + " Hz");
    return std::nullopt;
  }
  return ParseNumber(what, word, word, limits::kMinHz, limits::kMaxHz, " Hz", out);
}

Problem Statement::End() const {
  if (AtEnd())
    return std::nullopt;
  return Error(std::string(keyword()) + ": unexpected '" + std::string(words_[next_]) + "'");
}

std::vector<Statement> SplitStatements(std::string_view text) {
  std::vector<Statement> statements;
  int line = 0;
  while (!text.empty()) {
    // Blank and comment lines count too, which keeps error lines in step with the text.
    ++line;
    const std::size_t end = text.find('\n');
    std::string_view rest = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

    std::vector<std::string_view> words;
    while (true) {
      const std::size_t start = rest.find_first_not_of(" \t\r");
      // A '#' starts a comment only at the start of a word, so the sharp in 'D#5' survives.
      if (start == std::string_view::npos || rest[start] == '#')
        break;
      rest.remove_prefix(start);
      // The last word has no blank after it; min turns npos into the remaining length.
      const std::size_t stop = std::min(rest.find_first_of(" \t\r"), rest.size());
      words.push_back(rest.substr(0, stop));
      rest.remove_prefix(stop);
    }
    // Lines without words are dropped, so each statement made here has a keyword.
    if (!words.empty())
      statements.emplace_back(line, std::move(words));
  }
  return statements;
}

std::string FormatNumber(double value) {
  return engine::ShortestText(value);
}

}  // namespace synth
