// The real program where its player data is shared or hostile: two copies on one data folder,
// a store it may not read or that is huge, and a fallback folder another user planted. In each
// the game plays to its result screen and exits 0, and what was saved before is kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/quibzy_runner.h"

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr uid_t kNobody = 65534;
const std::string kOldStore = "quibzy-store 1\nKidModeHighScore=555\nTimeModeHighScore=777\n";
const std::vector<std::string> kTimedGame = {"--panel",    "TimeModePanel", "--seed", "21",
                                             "--autoplay", "--quit-after",  "80"};

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The first warning of the run that starts with `prefix`; null when none does.
json Warning(const RunResult& run, const std::string& prefix) {
  for (const json& line : run.Named("log")) {
    if (line["level"] == "warning" && line["text"].get<std::string>().starts_with(prefix))
      return line;
  }
  return nullptr;
}

bool Contains(const json& line, const std::string& text) {
  return !line.is_null() && line["text"].get<std::string>().find(text) != std::string::npos;
}

// The run played its timed game to the result screen and exited normally.
void ExpectPlayed(const RunResult& run) {
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.First("game_over").is_null()) << "the game was played to its end";
  EXPECT_FALSE(run.First("panel_opened", "panel", "GameOverPanel").is_null());
}

// Says that it saves nothing, once: the event behind the note on screen.
void ExpectSavingOff(const RunResult& run) {
  EXPECT_EQ(run.Named("saving_off").size(), 1u);
}

bool StillRunning(const StartedQuibzy& started) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(started.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// Whether `wrapper` runs a program here (it may lack the rights it needs).
bool Succeeds(std::vector<std::string> wrapper) {
  wrapper.push_back("true");
  std::vector<char*> argv;
  for (std::string& a : wrapper)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ChownAll(const fs::path& root, uid_t user) {
  ASSERT_EQ(::lchown(root.c_str(), user, user), 0) << root;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    ASSERT_EQ(::lchown(entry.path().c_str(), user, user), 0) << entry.path();
}

TEST(SharedDataTest, ASecondCopyIdleAndQuittingLastKeepsTheFirstOnesNewBest) {
  Workspace w;
  const fs::path data = w.path() / "data";
  fs::create_directories(data);
  Write(data / "store.txt", kOldStore);

  StartedQuibzy first = StartQuibzy(w, kTimedGame, "first.jsonl");
  ASSERT_GT(first.pid, 0);
  // The second starts once the first runs (its event log opens after it took the folder).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Bytes(first.events).find("\"start\"") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline && StillRunning(first)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Idle on the home panel until the test ends it, after the first has quit, as a desktop
  // ends a program: SIGTERM, which the game takes as a request to quit.
  StartedQuibzy second = StartQuibzy(w, {"--quit-after", "100000000"}, "second.jsonl");
  ASSERT_GT(second.pid, 0);
  const RunResult one = FinishQuibzy(first);
  ASSERT_TRUE(StillRunning(second)) << "the idle copy must quit last";
  ::kill(second.pid, SIGTERM);
  const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (StillRunning(second) && std::chrono::steady_clock::now() < patience)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool quit_on_request = !StillRunning(second);
  if (!quit_on_request)
    ::kill(second.pid, SIGKILL);
  const RunResult two = FinishQuibzy(second);
  ASSERT_TRUE(quit_on_request) << "the idle copy quits when asked to";

  ExpectPlayed(one);
  const json over = one.First("game_over");
  ASSERT_FALSE(over.is_null());
  const int best = over["score"];
  ASSERT_GT(best, 777) << "the first copy sets a new best";
  EXPECT_EQ(two.exitCode, 0);
  EXPECT_TRUE(Contains(Warning(two, "store: another Quibzy is running"), data.string()));
  ExpectSavingOff(two);
  EXPECT_TRUE(one.Named("saving_off").empty());
  EXPECT_NE(Bytes(data / "store.txt").find("\nTimeModeHighScore=" + std::to_string(best) + "\n"),
            std::string::npos)
      << Bytes(data / "store.txt");
  EXPECT_NE(Bytes(data / "store.txt").find("\nKidModeHighScore=555\n"), std::string::npos);
}

TEST(SharedDataTest, AStoreThatCannotBeReadKeepsItsBytes) {
  Workspace w;
  const fs::path data = w.path() / "data";
  fs::create_directories(data);
  const fs::path store = data / "store.txt";
  Write(store, kOldStore);
  Launch launch;
  if (::geteuid() == 0) {
    // Root reads through permission bits: the game runs without that power.
    launch.wrapper = {"setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"};
    if (!Succeeds(launch.wrapper))
      GTEST_SKIP() << "setpriv cannot drop root's file access powers here";
  }
  fs::permissions(store, fs::perms::none);
  const RunResult run = RunQuibzy(w, kTimedGame, "events.jsonl", launch);
  ExpectPlayed(run);
  const json warning = Warning(run, "store: cannot read");
  EXPECT_TRUE(Contains(warning, "Permission denied")) << warning;
  EXPECT_TRUE(Contains(warning, "saving nothing")) << warning;
  ExpectSavingOff(run);
  fs::permissions(store, fs::perms::owner_read);
  EXPECT_EQ(Bytes(store), kOldStore);
  EXPECT_FALSE(fs::exists(data / "store.txt.bad"));
}

TEST(SharedDataTest, AFiveGigabyteStoreIsRefusedAndTheGamePlays) {
  Workspace w;
  const fs::path data = w.path() / "data";
  fs::create_directories(data);
  const fs::path store = data / "store.txt";
  Write(store, "quibzy-store 1\n");
  fs::resize_file(store, 5ull << 30);  // sparse: no disk, but reading it whole costs 5 GB
  Launch launch;
  // Under 4 GB of address space, as on a small machine; the sanitiser reserves far more.
  const std::vector<std::string> limit = {"prlimit", "--as=4294967296", "--"};
  if (std::getenv("ASAN_OPTIONS") == nullptr && Succeeds(limit))
    launch.wrapper = limit;
  const auto start = std::chrono::steady_clock::now();
  const RunResult run = RunQuibzy(w, kTimedGame, "events.jsonl", launch);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ExpectPlayed(run);
  EXPECT_TRUE(Contains(Warning(run, "store: cannot read"), "larger than"));
  ExpectSavingOff(run);
  EXPECT_EQ(fs::file_size(store), 5ull << 30);
  RecordProperty("seconds", std::to_string(seconds));
}

// No HOME and no XDG folders: the game falls back to a folder in the temporary folder, where
// another user has made it first (under the shared name older games used, and under this
// user's), open to all, with a best score and a sound clip of their choice.
TEST(SharedDataTest, APlantedFallbackFolderIsRefused) {
  Workspace w;
  const fs::path tmp = w.path() / "tmp";
  const std::string planted_store = "quibzy-store 1\nTimeModeHighScore=2147483647\n";
  const fs::path own = tmp / ("quibzy-" + std::to_string(::geteuid()));
  const std::vector<fs::path> planted = {tmp / "quibzy", own};
  for (const fs::path& folder : planted) {
    fs::create_directories(folder / "cache" / "sounds");
    Write(folder / "store.txt", planted_store);
    Write(folder / "cache" / "sounds" / "planted.clip", "QBZCLIP1 a stranger's sound");
    fs::permissions(folder, fs::perms::all);
    if (::geteuid() == 0)
      ChownAll(folder, kNobody);
  }
  fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);

  Launch launch;
  launch.dataDir = false;
  launch.environment.emplace();
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    if (!text.starts_with("HOME=") && !text.starts_with("XDG_") && !text.starts_with("TMPDIR="))
      launch.environment->push_back(text);
  }
  launch.environment->push_back("TMPDIR=" + tmp.string());
  const RunResult run = RunQuibzy(w, kTimedGame, "events.jsonl", launch);
  ExpectPlayed(run);
  const json warning = Warning(run, "folders: cannot use '" + own.string() + "'");
  EXPECT_TRUE(Contains(warning, ::geteuid() == 0 ? "belongs to another user" : "may open it"))
      << warning;
  EXPECT_TRUE(Contains(warning, "without saving")) << warning;
  ExpectSavingOff(run);
  const json over = run.First("game_over");
  ASSERT_FALSE(over.is_null());
  EXPECT_EQ(over["best"], over["score"]) << "the planted best is not read";
  for (const fs::path& folder : planted) {
    EXPECT_EQ(Bytes(folder / "store.txt"), planted_store) << folder;
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cache", "cache/sounds", "cache/sounds/planted.clip",
                                               "store.txt"}))
        << folder << ": nothing is written into a planted folder";
  }
}

}  // namespace
}  // namespace e2e
