// The type verb of input scripts: the rest of the line, its escapes, and a round trip through
// the written form, so a recorded name replays exactly.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/input_script.h"

namespace {

using app::ScriptEvent;

// Passes script lines through ParseScript, FormatScriptEvent and ParseScript again, so the decoded
// text, the written form and the second reading are all compared. The refusal test checks that bad
// type lines give a ScriptError with the right line number.
TEST(InputScriptTest, TypeTakesTheRestOfTheLineWithItsEscapes) {
  struct Case {
    const char* line;
    std::string typed;
    const char* written;
  };
  // Plain spaces at the ends are trimmed and inner ones kept, so an outer space has to be written
  // \s. A bare # starts a comment, so a typed one is written \x23; hex digits come back in lower
  // case, and UTF-8 passes through unescaped.
  const Case cases[] = {
      {"1 type Mia Sofia", "Mia Sofia", "type Mia Sofia"},
      {"1\ttype   two  spaces inside  \r", "two  spaces inside", "type two  spaces inside"},
      {"1 type \\sends\\s # a comment", " ends ", "type \\sends\\s"},
      {"1 type a\\\\b", "a\\b", "type a\\\\b"},
      {"1 type x\\by\\n", "x\by\n", "type x\\by\\n"},
      {"1 type \\x23\\x09\\x7F", "#\t\x7f", "type \\x23\\x09\\x7f"},
      {"1 type caf\xc3\xa9", "caf\xc3\xa9", "type caf\xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto parsed = app::ParseScript(c.line);
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptEvent>>(parsed))
        << std::get<app::ScriptError>(parsed).message;
    const auto& events = std::get<std::vector<ScriptEvent>>(parsed);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].verb, ScriptEvent::Verb::kType);
    EXPECT_EQ(events[0].argument, c.typed);
    const std::string written = app::FormatScriptEvent(events[0]);
    // Drops the first word, the event's time, so only the verb and its text are compared.
    EXPECT_EQ(written.substr(written.find(' ') + 1), c.written);
    const auto again = app::ParseScript(written);
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptEvent>>(again));
    EXPECT_EQ(std::get<std::vector<ScriptEvent>>(again).at(0).argument, c.typed);
  }
}

TEST(InputScriptTest, TypeRefusesNothingAndBadEscapes) {
  for (const char* line : {"1 type", "1 type   # only a comment", "1 type a\\q", "1 type \\x4",
                           "1 type \\xg0", "1 type ends\\"}) {
    SCOPED_TRACE(line);
    const auto parsed = app::ParseScript(std::string("0 quit\n") + line);
    ASSERT_TRUE(std::holds_alternative<app::ScriptError>(parsed));
    EXPECT_EQ(std::get<app::ScriptError>(parsed).line, 2);
  }
}

}  // namespace
