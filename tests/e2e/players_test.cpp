// Players on one computer, in the real program: three players each play a timed game and see
// their own best; player one's keys stay exactly today's, so an older game reads them; two
// copies with different players on one data folder lose nothing; a script names a player, and
// its recording names them again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A store as a game without players writes it, and the roster of players two and three.
const std::string kTodaysStore =
    "quibzy-store 1\nKidModeHighScore=555\nTimeModeHighScore=777\nkids-food=2\nmusic=0\n";
const std::string kRoster = "player.2.picture=1\nplayer.3.picture=2\nplayer.next=4\n";

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's entries without the players' own ("player." keys): what an older game reads.
std::map<std::string, std::string> PlainEntries(const std::string& text) {
  std::map<std::string, std::string> entries;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos && !line.starts_with("player."))
      entries[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return entries;
}

std::vector<std::string> TimedGame(int player, int seed) {
  return {"--player", std::to_string(player), "--panel",    "TimeModePanel",
          "--seed",   std::to_string(seed),   "--autoplay", "--quit-after",
          "75"};
}

struct Played {
  int player = 0;
  int score = 0;
  std::string best_text;
};

Played Play(const Workspace& w, int player, int seed) {
  const RunResult run =
      RunQuibzy(w, TimedGame(player, seed), "p" + std::to_string(seed) + ".jsonl");
  EXPECT_EQ(run.exitCode, 0);
  const json chosen = run.First("player_chosen");
  EXPECT_EQ(chosen["player"], player);
  const json result = run.First("result");
  if (result.is_null() || run.First("game_over").is_null()) {
    ADD_FAILURE() << "player " << player << " played no game to its end";
    return {};
  }
  EXPECT_EQ(result["player"], player) << "the result carries the player";
  for (const json& submit : run.Named("leaderboard_submit"))
    EXPECT_EQ(submit["player"], player);
  return {player, run.First("game_over")["score"].get<int>(), result["best_text"]};
}

TEST(PlayersTest, EachPlayerHasTheirOwnBestAndPlayerOnesKeysStayTodays) {
  Workspace w;
  fs::create_directories(w.path() / "data");
  std::ofstream(w.path() / "data" / "store.txt") << kTodaysStore << kRoster;
  const std::map<std::string, std::string> todays = PlainEntries(kTodaysStore);

  // Players two and three first: player one's keys are untouched by them.
  std::map<int, int> best;
  for (const auto& [player, seed] : {std::pair{2, 31}, {3, 32}}) {
    const Played p = Play(w, player, seed);
    EXPECT_EQ(p.best_text, "NEW RECORD") << "a first game of player " << player;
    best[player] = p.score;
  }
  EXPECT_EQ(PlainEntries(Bytes(w.path() / "data" / "store.txt")), todays)
      << "an older game reads player one's bests and choices unchanged";

  // Player one's best is today's 777; a second game of each shows their own best or a record.
  const auto check = [&](const Played& p) {
    const int before = p.player == 1 ? 777 : best[p.player];
    if (p.score > before) {
      EXPECT_EQ(p.best_text, "NEW RECORD");
      best[p.player] = p.score;
    } else {
      EXPECT_EQ(p.best_text, "BEST (" + std::to_string(before) + ")") << "player " << p.player;
    }
  };
  check(Play(w, 1, 33));
  check(Play(w, 2, 34));
  check(Play(w, 3, 35));
  const std::string store = Bytes(w.path() / "data" / "store.txt");
  EXPECT_NE(store.find("\nplayer.2.TimeModeHighScore=" + std::to_string(best[2]) + "\n"),
            std::string::npos)
      << store;
  EXPECT_NE(store.find("\nplayer.3.TimeModeHighScore=" + std::to_string(best[3]) + "\n"),
            std::string::npos);
  EXPECT_NE(store.find("\nTimeModeHighScore=" + std::to_string(std::max(best[1], 777)) + "\n"),
            std::string::npos);
  EXPECT_NE(store.find("\nKidModeHighScore=555\n"), std::string::npos);
}

bool StillRunning(const StartedQuibzy& started) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(started.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// The second copy plays while the first holds the folder's lock, so it saves once the first
// has closed, when it quits: both players' bests are in the file.
TEST(PlayersTest, TwoCopiesWithDifferentPlayersLoseNothing) {
  Workspace w;
  const fs::path data = w.path() / "data";
  fs::create_directories(data);
  std::ofstream(data / "store.txt") << kTodaysStore << kRoster;
  StartedQuibzy first = StartQuibzy(w, TimedGame(2, 41), "first.jsonl");
  ASSERT_GT(first.pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Bytes(first.events).find("\"start\"") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline && StillRunning(first)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::vector<std::string> second_args = TimedGame(3, 42);
  second_args.back() = "100000000";
  StartedQuibzy second = StartQuibzy(w, second_args, "second.jsonl");
  ASSERT_GT(second.pid, 0);
  const RunResult one = FinishQuibzy(first);
  // The second quits once its first game is over, however slowly a busy machine runs it.
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (Bytes(second.events).find("\"game_over\"") == std::string::npos &&
         std::chrono::steady_clock::now() < patience && StillRunning(second)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(StillRunning(second));
  ::kill(second.pid, SIGTERM);
  const RunResult two = FinishQuibzy(second);
  ASSERT_FALSE(one.First("game_over").is_null());
  ASSERT_FALSE(two.First("game_over").is_null());
  EXPECT_EQ(one.exitCode, 0);
  EXPECT_EQ(two.exitCode, 0);
  int second_best = 0;
  for (const json& over : two.Named("game_over")) {
    if (over["mode"] == "TIME")
      second_best = std::max(second_best, over["score"].get<int>());
  }
  const std::string store = Bytes(data / "store.txt");
  EXPECT_NE(store.find("\nplayer.2.TimeModeHighScore=" +
                       std::to_string(one.First("game_over")["score"].get<int>()) + "\n"),
            std::string::npos)
      << store;
  EXPECT_NE(store.find("\nplayer.3.TimeModeHighScore=" + std::to_string(second_best) + "\n"),
            std::string::npos)
      << store;
  EXPECT_EQ(PlainEntries(store), PlainEntries(kTodaysStore));
  for (const RunResult* run : {&one, &two}) {
    for (const json& submit : run->Named("leaderboard_submit"))
      EXPECT_TRUE(submit["ok"].get<bool>()) << "both copies' scores reach the leaderboards";
  }
}

// A grown-up names player one: past the gate, typed with a slip taken back, kept with Enter. The
// name is in the store beside today's keys, never in the event log; the run's recording,
// replayed on a fresh folder, names them the same.
TEST(PlayersTest, AScriptNamesAPlayerAndItsRecordingReplaysIt) {
  Workspace w;
  fs::create_directories(w.path() / "data");
  std::ofstream(w.path() / "data" / "store.txt") << kTodaysStore;
  const fs::path script = w.Script(
      "1 click Player1\n1.5 click ButtonName\n2 answer-gate\n2.5 type Mi\\bia  Sofia\n"
      "2.6 type \\n\n3 quit\n");
  const RunResult run = RunQuibzy(
      w, {"--seed", "3", "--script", script.string(), "--record", w.File("rec.txt").string()});
  EXPECT_EQ(run.exitCode, 0);
  const json gate = run.First("gate", "purpose", "name_player");
  ASSERT_FALSE(gate.is_null());
  EXPECT_TRUE(gate["passed"].get<bool>());
  ASSERT_EQ(run.Named("player_named").size(), 1u);
  EXPECT_EQ(run.First("player_named")["player"], 1);
  EXPECT_EQ(Bytes(w.File("events.jsonl")).find("Sofia"), std::string::npos)
      << "the name is not logged";
  const std::string store = Bytes(w.path() / "data" / "store.txt");
  EXPECT_NE(store.find("\nplayer.1.name.Mia Sofia=1\n"), std::string::npos) << store;
  EXPECT_EQ(PlainEntries(store), PlainEntries(kTodaysStore));

  // The recording holds what was typed; the script's answer to the gate was no input, so the
  // replay answers it again.
  std::string recorded = Bytes(w.File("rec.txt"));
  const std::size_t typing = recorded.find("2.500000000 type Mi\n");
  ASSERT_NE(typing, std::string::npos) << recorded;
  recorded.insert(typing, "2 answer-gate\n");
  Workspace again;
  fs::create_directories(again.path() / "data");
  std::ofstream(again.path() / "data" / "store.txt") << kTodaysStore;
  const RunResult replay = RunQuibzy(
      again, {"--seed", "3", "--script", again.Script(recorded).string(), "--quit-after", "3.5"});
  EXPECT_EQ(replay.exitCode, 0);
  EXPECT_EQ(Bytes(again.path() / "data" / "store.txt"), store) << recorded;
}

}  // namespace
}  // namespace e2e
