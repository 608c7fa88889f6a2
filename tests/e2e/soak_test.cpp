// Many seeded autoplay games in a row, headless: no crash, no error line, nothing leaked (the
// sanitiser build turns a leak into a failing exit code), the games go round, and the heap
// stops growing once it has warmed up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

// One field of the memory events, in order: one value after each game.
std::vector<long long> AfterEachGame(const RunResult& run, const char* field) {
  std::vector<long long> out;
  for (const auto& e : run.Named("memory"))
    out.push_back(e[field].get<long long>());
  return out;
}

// The lowest of `count` values from `first` on.
long long LowestOf(const std::vector<long long>& values, std::size_t first, std::size_t count) {
  return *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(first),
                           values.begin() + static_cast<std::ptrdiff_t>(first + count));
}

double Mb(long long kb) {
  return static_cast<double>(kb) / 1024.0;
}

// Prints the resident set and its peak early and late, and checks that the heap stops growing.
// The check is on the live heap, not the resident set: the sanitiser's allocator keeps freed
// memory in quarantine and hands free pages back every few seconds, so its resident set
// saw-tooths by about 100 MB and drifts with it, and glibc's resident set is the high-water mark
// of a fragmented heap that rises in steps with the rare biggest games. The live heap (about
// 30 MB) fills for a few hundred games as pictures are first drawn (the result screen draws what
// is on screen) and music is first made, and then stays within 2 %, so the check compares the
// middle of the run with its end: the lowest value of twenty games at each (the heap at a game's
// end still holds that game's ants and effects). The end may be 8 % above the middle, which
// leaves room for the last of the filling in the short form and still catches a leak of 10 KB a
// game over six hundred games. Runs too short for that only print.
void CheckMemoryStaysFlat(int player, const RunResult& run, double seconds) {
  const std::vector<long long> rss = AfterEachGame(run, "rss_kb");
  const std::vector<long long> peak = AfterEachGame(run, "peak_rss_kb");
  const std::vector<long long> heap = AfterEachGame(run, "heap_kb");
  ASSERT_EQ(rss.size(), run.Named("game_over").size()) << "one memory event after each game";
  ASSERT_FALSE(rss.empty());
  const std::size_t games = rss.size();
  const std::size_t early = std::min<std::size_t>(games, 5);
  std::printf(
      "player %d: %zu games in %.0f s; resident %.1f MB after game %zu, %.1f MB after the last; "
      "peak %.1f MB, then %.1f MB\n",
      player, games, seconds, Mb(rss[early - 1]), early, Mb(rss.back()), Mb(peak[early - 1]),
      Mb(peak.back()));
  constexpr std::size_t kWindow = 20;
  if (games < 4 * kWindow) {
    std::printf(
        "player %d: live heap %.1f MB after game %zu, %.1f MB after the last; too few "
        "games to compare\n",
        player, Mb(heap[early - 1]), early, Mb(heap.back()));
    return;
  }
  const long long middle = LowestOf(heap, games / 2, kWindow);
  const long long end = LowestOf(heap, games - kWindow, kWindow);
  std::printf(
      "player %d: live heap %.1f MB (lowest of games %zu-%zu) vs %.1f MB (lowest of the "
      "last %zu): %+.1f %%\n",
      player, Mb(middle), games / 2 + 1, games / 2 + kWindow, Mb(end), kWindow,
      100.0 * static_cast<double>(end - middle) / static_cast<double>(middle));
  EXPECT_LE(static_cast<double>(end), static_cast<double>(middle) * 1.08)
      << "player " << player << ": the heap grew from game to game";
}

// Four players of 50 games each; QUIBZY_SOAK_GAMES changes the number per player.
TEST(SoakTest, TwoHundredGames) {
  int games = 50;
  if (const char* env = std::getenv("QUIBZY_SOAK_GAMES"))
    games = std::max(1, std::atoi(env));
  // One round (countdown, a minute of play, the closing sequence, the result screen and back)
  // takes 72 s of game time, and up to about 100 s for the best of these players, who catches
  // many bonus clocks. A small screen keeps the sanitiser build's drawing of end pictures cheap.
  const std::string seconds = std::to_string(games * 110 + 10);
  std::vector<std::future<std::pair<RunResult, double>>> players;
  std::vector<std::unique_ptr<Workspace>> workspaces;
  for (int i = 0; i < 4; ++i) {
    workspaces.push_back(std::make_unique<Workspace>());
    Workspace& w = *workspaces.back();
    players.push_back(std::async(std::launch::async, [&w, i, seconds] {
      const auto begin = std::chrono::steady_clock::now();
      RunResult run =
          RunQuibzy(w, {"--seed", std::to_string(100 + i), "--screen", "540x960",
                        "--autoplay=" + std::to_string(0.2 + 0.15 * i), "--quit-after", seconds});
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
      return std::make_pair(std::move(run), took.count());
    }));
  }
  for (int i = 0; i < 4; ++i) {
    const auto [run, took] = players[static_cast<std::size_t>(i)].get();
    SCOPED_TRACE("player " + std::to_string(i));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_GE(static_cast<int>(run.Named("game_over").size()), games);
    for (const auto& line : run.Named("log"))
      EXPECT_NE(line["level"], "error") << line.dump();
    CheckMemoryStaysFlat(i, run, took);
  }
}

}  // namespace
}  // namespace e2e
