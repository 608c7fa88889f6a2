// The event log's lines stay valid JSON whatever bytes a log line quotes.
#include "app/event_log_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace app {
namespace {

TEST(EventLogWriterTest, TextIsKeptAsUtf8AndBytesThatAreNotBecomeReplacementCharacters) {
  struct Case {
    std::string text;
    std::string read_back;
  };
  const Case cases[] = {
      {"plain \"quoted\" \\ tab\t", "plain \"quoted\" \\ tab\t"},
      {"\x01\x1f", "\x01\x1f"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9c", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9c"},
      {"\x80", "\xef\xbf\xbd"},                                  // a stray continuation byte
      {"a\xc3", "a\xef\xbf\xbd"},                                // cut off at the end
      {"\xe2\x82z", "\xef\xbf\xbd\xef\xbf\xbdz"},                // cut off before a letter
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // overlong
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
      {"\xf5\x80\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    const std::string line = EventLogWriter::Line(1.5, 90, "log", {{"text", c.text}});
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << line;
    EXPECT_EQ(parsed["text"], c.read_back) << line;
    EXPECT_EQ(parsed["event"], "log");
  }
}

}  // namespace
}  // namespace app
