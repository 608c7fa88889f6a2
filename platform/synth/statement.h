// A score split into statements (one per line), and reading a statement's values in order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/synth/score.h"

namespace synth {

// Empty when all is well.
using Problem = std::optional<ScoreError>;

// One non-empty line: its number and its words. Each reader consumes the next word and either
// stores a checked value or returns the problem, naming the keyword and the line.
class Statement {
 public:
  Statement(int line, std::vector<std::string_view> words);

  int line() const { return line_; }
  std::string_view keyword() const { return words_.front(); }
  bool AtEnd() const { return next_ >= words_.size(); }
  std::string_view Peek() const { return AtEnd() ? std::string_view() : words_[next_]; }
  // Consumes the next word when it is `word`.
  bool Accept(std::string_view word);

  Problem Word(std::string_view what, std::string_view& out);
  Problem Number(std::string_view what, double min, double max, double& out);
  Problem Integer(std::string_view what, int min, int max, int& out);
  // Seconds, written plainly or with an "s" or "ms" suffix.
  Problem Seconds(std::string_view what, double max, double& out);
  // Hz, or a note name.
  Problem Frequency(std::string_view what, double& out);
  // Fails if any word is left over.
  Problem End() const;

  ScoreError Error(std::string message) const;

 private:
  // `digits` is `word` without any unit suffix; messages quote `word`.
  Problem ParseNumber(std::string_view what, std::string_view word, std::string_view digits,
                      double min, double max, std::string_view unit, double& out);

  int line_;
  std::vector<std::string_view> words_;
  std::size_t next_ = 1;
};

// Splits on spaces and tabs; a word starting with '#' begins a comment to the end of the line.
std::vector<Statement> SplitStatements(std::string_view text);

// Shortest text that reads back as `value`, for messages.
std::string FormatNumber(double value);

}  // namespace synth
