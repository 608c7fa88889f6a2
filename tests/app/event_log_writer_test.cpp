// The event log's lines stay valid JSON whatever bytes a log line quotes.
#include "app/event_log_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/harness.h"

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

// A warning logged before the event log was attached comes first; one logged on the game's
// thread carries the moment it was logged; one from a worker carries the time of the last line
// the game's thread wrote.
TEST(EventLogWriterTest, LogLinesCarryTheTimeTheyWereLoggedAt) {
  engine::testing::Harness h;
  h.log().SetEcho(false);
  const auto file = std::filesystem::temp_directory_path() /
                    ("quibzy-events-" +
                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".jsonl");
  {
    h.log().Warning("before the log was attached");
    std::string error;
    auto writer = EventLogWriter::Open(file, h.engine(), &error);
    ASSERT_NE(writer, nullptr) << error;
    h.Start();
    h.StepSeconds(1.0);
    h.log().Warning("on the game's thread");
    std::thread([&h] { h.log().Warning("from a worker"); }).join();
    h.StepSeconds(1.0);
  }
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line));
  std::filesystem::remove(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["text"], "before the log was attached");
  EXPECT_EQ(lines[0]["frame"], 0);
  EXPECT_EQ(lines[1]["frame"], 60);
  EXPECT_NEAR(lines[1]["t"].get<double>(), 1.0, 1e-6);
  EXPECT_EQ(lines[2]["frame"], 60);
}

}  // namespace
}  // namespace app
