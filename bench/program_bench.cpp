// The whole program, started as a child process on one core: start-up to the first frame with
// the whole art and sound set, a whole timed game played headless by the autoplay player, and
// the peak resident memory of a full round.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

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
  Home() : path_(fs::temp_directory_path() / ("quibzy-bench-" + std::to_string(getpid()))) {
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

// Start-up to the first frame, from an empty cache (every drawing checked, every sound
// synthesised) or from what the previous start left there.
void StartUp(benchmark::State& state, bool cold) {
  Home home;
  if (!cold)
    RunQuibzy(kFirstFrame, home.path());
  for (auto _ : state) {
    if (cold)
      home.ForgetCache();
    const ChildRun run = RunQuibzy(kFirstFrame, home.path());
    if (!run.ok) {
      state.SkipWithError(("the game failed: " + run.log).c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
  }
}
void BM_StartUpCold(benchmark::State& state) {
  StartUp(state, true);
}
void BM_StartUpWarm(benchmark::State& state) {
  StartUp(state, false);
}
BENCHMARK(BM_StartUpCold)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpWarm)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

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

// Peak resident memory from start through a full round (menus, a timed game, the result screen)
// with art for a 540 x 960 screen.
void BM_PeakMemoryFullRound(benchmark::State& state) {
  Home home;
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

}  // namespace

BENCHMARK_MAIN();
