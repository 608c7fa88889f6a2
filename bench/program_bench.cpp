// The whole program, started as a child process on one core: start-up to the first frame with
// the whole art and sound set, a whole timed game played headless by the autoplay player, and
// the peak resident memory of a full round.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "app/asset_folder.h"
#include "app/clip_cache.h"
#include "app/sound_maker.h"
#include "bench/rounds.h"
#include "platform/engine/core/log.h"

namespace {

using bench::Median;
using bench::Rounds;

// The assets the benchmarked program itself loads.
std::filesystem::path AssetsFolder() {
  return std::get<std::filesystem::path>(app::FindAssetsFolder(QUIBZY_BINARY));
}

namespace fs = std::filesystem;

struct ChildRun {
  bool ok = false;
  double seconds = 0.0;  // wall time from start to exit
  double peakMegabytes = 0.0;
  std::string log;  // what it wrote to stderr
};

// The lowest-numbered core this process may run on, so `taskset` still decides.
int FirstAllowedCore() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &set))
        return cpu;
    }
  }
  return 0;
}

// Runs the game with `args` and the given cache and data folders, on one core.
ChildRun RunQuibzy(const std::vector<std::string>& args, const fs::path& home) {
  std::vector<std::string> argv_text{QUIBZY_BINARY};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  argv_text.insert(argv_text.end(), {"--data-dir", (home / "data").string()});
  std::vector<char*> argv;
  for (std::string& a : argv_text)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string cache = (home / "cache").string();

  int pipe_fds[2];
  if (pipe(pipe_fds) != 0)
    return {};
  const int core = FirstAllowedCore();
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    sched_setaffinity(0, sizeof one, &one);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    dup2(pipe_fds[1], STDERR_FILENO);
    close(pipe_fds[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  ChildRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    run.log.append(buffer, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
    return {};
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

class Home {
 public:
  explicit Home(const std::string& name = "home")
      : path_(fs::temp_directory_path() /
              ("quibzy-bench-" + std::to_string(getpid()) + "-" + name)) {
    fs::create_directories(path_);
  }
  ~Home() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  // With --data-dir the game keeps its cache inside the data folder.
  void ForgetCache() const {
    std::error_code ignored;
    fs::remove_all(path_ / "cache", ignored);
    fs::remove_all(path_ / "data" / "cache", ignored);
  }

 private:
  fs::path path_;
};

// Quits after the first frame.
const std::vector<std::string> kFirstFrame = {"--headless", "--seed", "1", "--quit-after", "0.01"};

// Runs a floor program on one core the way RunQuibzy runs the game: its wall time, and its
// peak resident memory in `peak_megabytes` when asked.
double RunFloor(const char* program, std::vector<std::string> args = {},
                double* peak_megabytes = nullptr) {
  std::vector<char*> argv{const_cast<char*>(program)};
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const int core = FirstAllowedCore();
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    sched_setaffinity(0, sizeof one, &one);
    execv(program, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  if (peak_megabytes != nullptr)
    *peak_megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Start-up to the first frame against its floors, in turn in every round so a drift of the
// machine's speed meets all of them alike: the bare SDL start, a start of a program linking
// every library the game links, the game from a warm cache (every clip made by an earlier
// start, as a player's second start finds it) and from an empty one. Each ratio is the median
// of the rounds' own ratios.
void BM_StartUp(benchmark::State& state) {
  Home warm_home;
  Home cold_home("cold");
  {
    RunQuibzy(kFirstFrame, warm_home.path());
    engine::Log log;
    log.SetEcho(false);
    app::SoundMaker(AssetsFolder() / "sound",
                    app::ClipCache(warm_home.path() / "data" / "cache" / "sounds"), log, {})
        .Wait();
  }
  std::vector<double> bare, floor, warm, cold, warm_ratio, cold_ratio;
  for (auto _ : state) {
    const double b = RunFloor(FLOOR_BARE_START);
    const double f = RunFloor(FLOOR_START);
    const ChildRun w = RunQuibzy(kFirstFrame, warm_home.path());
    cold_home.ForgetCache();
    const ChildRun c = RunQuibzy(kFirstFrame, cold_home.path());
    if (b < 0 || f < 0 || !w.ok || !c.ok) {
      state.SkipWithError(("a start failed: " + w.log + c.log).c_str());
      return;
    }
    bare.push_back(b);
    floor.push_back(f);
    warm.push_back(w.seconds);
    cold.push_back(c.seconds);
    warm_ratio.push_back(w.seconds / f);
    cold_ratio.push_back(c.seconds / w.seconds);
    state.SetIterationTime(w.seconds);
  }
  state.counters["bare_sdl_ms"] = Median(bare) * 1000;
  state.counters["floor_ms"] = Median(floor) * 1000;
  state.counters["warm_ms"] = Median(warm) * 1000;
  state.counters["cold_ms"] = Median(cold) * 1000;
  state.counters["warm_over_floor"] = Median(warm_ratio);
  state.counters["cold_over_warm"] = Median(cold_ratio);
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(Rounds(15))->Unit(benchmark::kMillisecond);

// A timed game from its panel to past the result screen; the figure is the frame loop's own
// time, which the program logs, so loading is left out.
void BM_WholeTimedGame(benchmark::State& state) {
  Home home;
  const std::vector<std::string> args = {
      "--headless", "--seed",        "7",          "--screen",     "540x960",
      "--panel",    "TimeModePanel", "--autoplay", "--quit-after", "72"};
  const std::regex frames_line(R"(frames: \d+ frames, ([0-9.]+) s of game time in ([0-9.]+) s)");
  double game_seconds = 0.0;
  double loop_seconds = 0.0;
  for (auto _ : state) {
    const ChildRun run = RunQuibzy(args, home.path());
    std::smatch m;
    if (!run.ok || !std::regex_search(run.log, m, frames_line)) {
      state.SkipWithError(("the game failed or did not report its frames: " + run.log).c_str());
      return;
    }
    game_seconds = std::stod(m[1]);
    loop_seconds = std::stod(m[2]);
    state.SetIterationTime(loop_seconds);
  }
  state.counters["times_real_time"] = game_seconds / loop_seconds;
}
BENCHMARK(BM_WholeTimedGame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Makes every clip into the cache of `home`, as a player's earlier starts leave it.
void FillClipCache(const Home& home) {
  engine::Log log;
  log.SetEcho(false);
  app::SoundMaker(AssetsFolder() / "sound",
                  app::ClipCache(home.path() / "data" / "cache" / "sounds"), log, {})
      .Wait();
}

// Peak resident memory from start through a full round (menus, a timed game, the result screen)
// with art for a 540 x 960 screen, headless, from a warm cache.
void BM_PeakMemoryFullRound(benchmark::State& state) {
  Home home;
  FillClipCache(home);
  const std::vector<std::string> args = {"--headless", "--seed",       "7", "--screen", "540x960",
                                         "--autoplay", "--quit-after", "80"};
  double peak = 0.0;
  for (auto _ : state) {
    const ChildRun run = RunQuibzy(args, home.path());
    if (!run.ok) {
      state.SkipWithError(("the game failed: " + run.log).c_str());
      return;
    }
    peak = run.peakMegabytes;
    state.SetIterationTime(run.seconds);
  }
  state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_PeakMemoryFullRound)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Peak resident memory in a window of the given width (portrait 9:16) through a timed round
// played by the autoplay player, warm cache, against the window floor (SDL, its OpenGL renderer
// and the mixer, drawing nothing) for as long. Needs a display: `make bench` runs under Xvfb.
void BM_PeakMemoryWindow(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  const int width = static_cast<int>(state.range(0));
  const std::string size = std::to_string(width) + "x" + std::to_string(width * 16 / 9);
  const std::string seconds = Rounds(2) == 1 ? "2" : "75";
  Home home;
  FillClipCache(home);
  const std::vector<std::string> args = {
      "--seed",     "7",       "--window",      size,           "--screen", "1080x1920",
      "--autoplay", "--panel", "TimeModePanel", "--quit-after", seconds};
  double game = 0.0;
  double floor = 0.0;
  for (auto _ : state) {
    const ChildRun run = RunQuibzy(args, home.path());
    const double f = RunFloor(
        WINDOW_FLOOR, {std::to_string(width), std::to_string(width * 16 / 9), seconds}, &floor);
    if (!run.ok || f < 0) {
      state.SkipWithError(("the game or the floor failed: " + run.log).c_str());
      return;
    }
    game = run.peakMegabytes;
    state.SetIterationTime(run.seconds);
  }
  state.counters["peak_MB"] = game;
  state.counters["floor_MB"] = floor;
  state.counters["over_floor"] = game / floor;
}
BENCHMARK(BM_PeakMemoryWindow)
    ->Arg(540)
    ->Arg(1080)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
