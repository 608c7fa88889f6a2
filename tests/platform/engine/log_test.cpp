// Tests for the engine log: levels, capture, sinks, echo and writing from many threads.
#include "platform/engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Drives one Log through its writing calls and checks each place a line can end up: the captured
// list, the sinks, stderr and the list of unheard warnings. The fixture switches echo off and
// capture on, so its tests can read lines back with CapturedLines and CountAtLeast. Tests that
// need other settings make a Log of their own. Capture, echo and sinks work independently, so
// switching one off leaves the others running.
class LogTest : public ::testing::Test {
 protected:
  LogTest() {
    log_.SetEcho(false);
    log_.SetCapture(true);
  }
  Log log_;
};

TEST(LogLevelNameTest, NamesEveryLevel) {
  EXPECT_EQ(LogLevelName(LogLevel::kInfo), "info");
  EXPECT_EQ(LogLevelName(LogLevel::kWarning), "warning");
  EXPECT_EQ(LogLevelName(LogLevel::kError), "error");
}

TEST_F(LogTest, CapturesLinesWithTheirLevels) {
  log_.Info("a");
  log_.Warning("b");
  log_.Error("c");
  log_.Write(LogLevel::kWarning, "d");
  const std::vector<LogLine> expected = {{LogLevel::kInfo, "a"},
                                         {LogLevel::kWarning, "b"},
                                         {LogLevel::kError, "c"},
                                         {LogLevel::kWarning, "d"}};
  EXPECT_EQ(log_.CapturedLines(), expected);
}

TEST_F(LogTest, CountAtLeastIncludesHigherLevels) {
  log_.Info("i");
  log_.Warning("w1");
  log_.Warning("w2");
  log_.Error("e");
  EXPECT_EQ(log_.CountAtLeast(LogLevel::kInfo), 4u);
  // Two warnings and one error make 3; the info line falls below the threshold.
  EXPECT_EQ(log_.CountAtLeast(LogLevel::kWarning), 3u);
  EXPECT_EQ(log_.CountAtLeast(LogLevel::kError), 1u);
}

TEST_F(LogTest, CaptureCanBeClearedAndSwitchedOff) {
  log_.Warning("before");
  log_.ClearCaptured();
  EXPECT_TRUE(log_.CapturedLines().empty());
  // The count comes from the captured lines, so clearing them resets it too.
  EXPECT_EQ(log_.CountAtLeast(LogLevel::kInfo), 0u);

  // The list is already empty here, so a line found below could only be the one written with
  // capture off.
  log_.SetCapture(false);
  log_.Error("not kept");
  EXPECT_TRUE(log_.CapturedLines().empty());
}

TEST_F(LogTest, SinksRunInOrderAddedUntilRemoved) {
  std::vector<std::string> calls;
  const int first = log_.AddSink([&](const LogLine& line) { calls.push_back("1:" + line.text); });
  const int second = log_.AddSink([&](const LogLine& line) {
    calls.push_back("2:" + std::string(LogLevelName(line.level)) + ":" + line.text);
  });
  // The ids must differ, since RemoveSink has nothing else to tell the sinks apart.
  EXPECT_NE(first, second);

  log_.Warning("x");
  log_.RemoveSink(first);
  log_.Info("y");
  log_.RemoveSink(first);  // removing twice is harmless
  log_.RemoveSink(second);
  log_.Error("z");

  // The first sink was removed before "y" and both were gone before "z", so only "x" reaches the
  // two of them, in the order they were added.
  EXPECT_EQ(calls, (std::vector<std::string>{"1:x", "2:warning:x", "2:info:y"}));
}

TEST_F(LogTest, SinksStillRunWithoutCaptureOrEcho) {
  log_.SetCapture(false);
  int seen = 0;
  log_.AddSink([&](const LogLine&) { ++seen; });
  log_.Info("a");
  EXPECT_EQ(seen, 1);
}

TEST(LogEchoTest, EchoesToStderrWithLevelTagByDefault) {
  Log log;
  ::testing::internal::CaptureStderr();
  log.Warning("careful");
  log.Info("hello");
  // Echo goes off while stderr is still being captured, so the absence of "quiet" proves the
  // switch works at once.
  log.SetEcho(false);
  log.Error("quiet");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] careful\n[info] hello\n");
}

TEST_F(LogTest, LinesFromManyThreadsStayWholeAndInOrderPerThread) {
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 500;
  std::vector<LogLine> sink_lines;  // the log serialises sink calls, so no lock is needed here
  log_.AddSink([&](const LogLine& line) { sink_lines.push_back(line); });

  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes t while the writers run.
    writers.emplace_back([this, t] {
      for (int i = 0; i < kLinesEach; ++i) {
        // Each line holds the thread and its own counter, such as "2 17", so that order can be
        // checked per thread afterwards.
        log_.Info(std::to_string(t) + " " + std::to_string(i));
      }
    });
  }
  // All writers must finish before sink_lines is read, as the test takes no lock of its own.
  for (auto& writer : writers)
    writer.join();

  const std::vector<LogLine> captured = log_.CapturedLines();
  ASSERT_EQ(captured.size(), std::size_t{kThreads * kLinesEach});
  // Sinks and capture must see the lines in the same overall order, however the threads
  // interleave.
  EXPECT_EQ(sink_lines, captured);
  // Holds the counter expected next from each thread. Lines of different threads may mix freely,
  // but a lost, repeated or swapped line breaks its thread's count.
  std::vector<int> next(kThreads, 0);
  for (const LogLine& line : captured) {
    const std::size_t space = line.text.find(' ');
    ASSERT_NE(space, std::string::npos) << line.text;
    const int thread = std::stoi(line.text.substr(0, space));
    ASSERT_EQ(std::stoi(line.text.substr(space + 1)), next[thread]) << line.text;
    ++next[thread];
  }
}

// Warnings and errors that no sink heard are kept (up to 100) for a sink added later; info
// lines and lines a sink heard are not.
TEST(LogUnheardTest, KeepsWarningsWrittenBeforeAnySinkUpToALimit) {
  Log log;
  log.SetEcho(false);
  log.Info("starting");
  log.Warning("store damaged");
  log.Error("no font");
  // A sink that does nothing still counts as hearing, so "heard" is not kept. Adding it does not
  // empty the list either: the two earlier lines remain after it is removed.
  const int sink = log.AddSink([](const LogLine&) {});
  log.Warning("heard");
  log.RemoveSink(sink);
  EXPECT_EQ(log.UnheardWarnings(), (std::vector<LogLine>{{LogLevel::kWarning, "store damaged"},
                                                         {LogLevel::kError, "no font"}}));
  // Two lines are held already, so the limit of 100 is reached after 98 of these.
  for (int i = 0; i < 200; ++i)
    log.Warning("again");
  EXPECT_EQ(log.UnheardWarnings().size(), 100u);
}

}  // namespace
}  // namespace engine
