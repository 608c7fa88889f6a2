// The real program, headless, driven by scripts and by the autoplay player: the timed game's
// timeline, taps, pause and resume, the best score across games, replays and bad input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

using nlohmann::json;

// A missing event comes back from First as null, and at() throws on it, so the test fails there
// instead of reading the time as 0.
double T(const json& e) {
  return e.at("t").get<double>();
}

// The order of the events is kept, so ElementsAre on the result checks the sequence as well as the
// words.
std::vector<std::string> Texts(const std::vector<json>& events) {
  std::vector<std::string> out;
  for (const json& e : events)
    out.push_back(e.at("text").get<std::string>());
  return out;
}

TEST(TimedGameTest, TimelineFromTheCountdownToTheResultScreen) {
  Workspace w;
  const RunResult run =
      RunQuibzy(w, {"--panel", "TimeModePanel", "--seed", "3", "--quit-after", "70"});
  ASSERT_EQ(run.exitCode, 0);
  const std::vector<json> countdown = run.Named("countdown");
  EXPECT_THAT(Texts(countdown), ::testing::ElementsAre("3", "2", "1", "Tap!"));
  // The matcher above is an EXPECT and lets the test go on, so this stops it before the loop reads
  // past the end of a shorter list.
  ASSERT_EQ(countdown.size(), 4u);
  // The words come one second apart: "3" at 0.3, "2" at 1.3, "1" at 2.3 and "Tap!" at 3.3, with
  // play starting a second after that, at 4.3.
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(T(countdown[i]), 0.3 + i, 0.02);
  EXPECT_NEAR(T(run.First("game_started")), 4.3, 0.02);
  EXPECT_NEAR(T(run.First("ant_spawned")), 4.8, 0.02) << "the first ant 0.5 s after the start";
  EXPECT_NEAR(T(run.First("time_label", "text", "00:59")), 5.3, 0.02);
  const json over = run.First("game_over");
  ASSERT_FALSE(over.is_null());
  // The start at 4.3 plus 60 s of play gives 64.3. The result screen is due at 68.7, so quitting
  // at 70 leaves it 1.3 s to appear.
  EXPECT_NEAR(T(over), 64.3, 0.02) << "no taps, no bonus clocks: exactly a minute";
  EXPECT_EQ(over["score"], 0);
  EXPECT_NEAR(T(run.First("message", "text", "Game Over")), 64.4, 0.02);
  EXPECT_NEAR(T(run.First("panel_opened", "panel", "GameOverPanel")), 68.7, 0.05);
}

TEST(TimedGameTest, OneTapHitsOverlappingAntsAndCountsEach) {
  Workspace w;
  const RunResult run =
      RunQuibzy(w, {"--panel", "TimeModePanel", "--seed", "7", "--autoplay", "--quit-after", "80"});
  ASSERT_EQ(run.exitCode, 0);
  bool found = false;
  for (const json& tap : run.Named("tap")) {
    // Taps with no hit or a single one say nothing about overlapping ants. The first tap with two
    // or more is checked and ends the loop.
    if (tap["hits"].get<int>() < 2)
      continue;
    found = true;
    // Each hit shows its own message in the same frame.
    int messages = 0;
    // Adds 1 for each message whose frame equals the tap's. The check is for at least as many as
    // the hits, so another message in that frame does no harm.
    for (const json& m : run.Named("message"))
      messages += m["frame"] == tap["frame"];
    EXPECT_GE(messages, tap["hits"].get<int>());
    break;
  }
  EXPECT_TRUE(found) << "a quick player catches two ants with one tap somewhere in a game";
}

TEST(TimedGameTest, BackKeyPausesAndResumesThroughTheCountdown) {
  Workspace w;
  // The first press pauses at 10 s and the second resumes at 12 s. The countdown then takes 12 to
  // 16 s, so no clock label may fall between 10 and 16.
  const auto script = w.Script("10 key back\n12 key back\n");
  const RunResult run = RunQuibzy(w, {"--panel", "TimeModePanel", "--seed", "5", "--script",
                                      script.string(), "--quit-after", "20"});
  ASSERT_EQ(run.exitCode, 0);
  std::vector<double> ticks;
  for (const json& e : run.Named("time_label"))
    ticks.push_back(T(e));
  // The clock stops at the pause and goes on after the four-second countdown from 12 s.
  for (double t : ticks)
    EXPECT_FALSE(t > 10.0 && t < 16.0) << t;
  const std::vector<json> countdown = run.Named("countdown");
  // Four countdown words belong to the start and four to the resume, so index 4 is the first word
  // of the second countdown. The size is asserted before that index is read.
  ASSERT_EQ(countdown.size(), 8u);
  EXPECT_EQ(countdown[4]["text"], "3");
  EXPECT_NEAR(T(countdown[4]), 12.0, 0.02);
}

TEST(TimedGameTest, BestScoreIsStoredAndReadByTheNextGame) {
  Workspace w;
  const RunResult first =
      RunQuibzy(w, {"--panel", "TimeModePanel", "--seed", "21", "--autoplay", "--quit-after", "90"},
                "first.jsonl");
  const json over = first.First("game_over");
  ASSERT_FALSE(over.is_null());
  const int score = over["score"];
  EXPECT_GT(score, 0);
  // The workspace is new and holds no earlier best, so the first score must itself become the
  // best.
  EXPECT_EQ(over["best"], score);
  // The same workspace carries the stored best over to this run. With no autoplay the game ends at
  // about 64.3 s, so 66 s is enough to log its end.
  const RunResult second = RunQuibzy(
      w, {"--panel", "TimeModePanel", "--seed", "22", "--quit-after", "66"}, "second.jsonl");
  const json next = second.First("game_over");
  ASSERT_FALSE(next.is_null());
  EXPECT_EQ(next["best"], score) << "a game of no taps keeps the stored best";
}

TEST(ReplayTest, SameSeedSameLogAndTheRecordingReplaysIt) {
  Workspace w;
  const auto record = w.File("input.txt");
  const RunResult a = RunQuibzy(w,
                                {"--panel", "TimeModePanel", "--seed", "7", "--autoplay",
                                 "--quit-after", "30", "--record", record.string()},
                                "a.jsonl");
  // A workspace of its own for each run keeps a best score saved by one from changing the log of
  // another.
  Workspace w2;
  const RunResult b =
      RunQuibzy(w2, {"--panel", "TimeModePanel", "--seed", "7", "--autoplay", "--quit-after", "30"},
                "a.jsonl");
  Workspace w3;
  // There is no autoplay here: the taps come from the recording, and the seed must still match for
  // the same ants to appear.
  const RunResult c = RunQuibzy(w3,
                                {"--panel", "TimeModePanel", "--seed", "7", "--script",
                                 record.string(), "--quit-after", "30"},
                                "a.jsonl");
  ASSERT_EQ(a.exitCode, 0);
  // Without this, runs that logged nothing would compare equal and pass.
  ASSERT_GT(a.events.size(), 100u);
  EXPECT_EQ(a.events, b.events);
  EXPECT_EQ(a.events, c.events);
}

TEST(CommandLineErrorTest, BadScriptLineStopsBeforeAnythingRuns) {
  Workspace w;
  // The first line is valid and the second is not, so the empty event log below shows that the
  // good line was not run either.
  const auto script = w.Script("1 tap 10 10\n2 jump 4 4\n");
  const RunResult run = RunQuibzy(w, {"--script", script.string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.events.empty());
  // The run was given no log name, so its error output lies beside the default events.jsonl.
  std::ifstream err(w.File("events.jsonl.stderr"));
  const std::string message{std::istreambuf_iterator<char>(err), {}};
  EXPECT_THAT(message, ::testing::HasSubstr("line 2"));
}

}  // namespace
}  // namespace e2e
