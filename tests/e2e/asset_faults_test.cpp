// The real program with damaged assets, no usable font and no sound device: each gives a
// warning or error line in the event log and a fallback, and the game is still played to its
// result screen with ants that can be hit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/quibzy_runner.h"
#include "tests/support/source_tree.h"

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kShippedAssets = testsupport::ShippedAssets();

// Sets an environment variable for the programs this test starts, and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first warning or error line of the run that starts with `prefix`; null when none does.
json LineStartingWith(const RunResult& run, const std::string& prefix) {
  for (const json& line : run.Named("log")) {
    if (line["level"] != "info" && line["text"].get<std::string>().starts_with(prefix))
      return line;
  }
  return nullptr;
}

// A timed game to its result screen, in which the autoplay player scored: the ants could be
// seen by the game's hit tests and tapped.
void ExpectPlayedToTheEnd(const RunResult& run) {
  EXPECT_EQ(run.exitCode, 0);
  const json over = run.First("game_over");
  ASSERT_FALSE(over.is_null()) << "the game reached its end";
  EXPECT_GT(over["score"].get<int>(), 0) << "the ants could still be hit";
  EXPECT_FALSE(run.First("panel_opened", "panel", "GameOverPanel").is_null());
}

const std::vector<std::string> kTimedGame = {"--panel",    "TimeModePanel", "--seed", "21",
                                             "--autoplay", "--quit-after",  "80"};

class AssetFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::Found(kShippedAssets / "art" / "manifest.json"));
    fs::copy(kShippedAssets, assets(), fs::copy_options::recursive);
  }
  fs::path assets() const { return w_.path() / "assets"; }

  Workspace w_;
};

TEST_F(AssetFaultsTest, DamagedFilesWarnAndTheGameIsStillPlayed) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& assets)> damage;
    std::vector<std::string> lines;  // the start of each warning or error line expected
  };
  const fs::path config = w_.path() / "assets" / "config";
  const Case cases[] = {
      {"damaged drawings, sound scores and settings",
       [](const fs::path& a) {
         fs::remove(a / "art" / "ants" / "big_ant.svg");
         const fs::path ant = a / "art" / "ants" / "ant.svg";
         const std::string text = Read(ant);
         Write(ant, text.substr(0, text.size() / 2));
         Write(a / "art" / "play" / "backgrounds" / "garden.svg", "GIF89a");
         Write(a / "sound" / "splat1.score", "tempo banana\nnote ???\n");
         std::mt19937 random(5);
         std::string noise(200, '\0');
         for (char& c : noise)
           c = static_cast<char>(random());
         Write(a / "sound" / "menu-bg.score", noise);
         Write(a / "config" / "game.json", "{\"shareLink\": ");
         Write(a / "config" / "advertising.json", "\xff\xfe");
         Write(a / "config" / "leaderboards.json", "[1, 2]");
       },
       // The menu-bg line quotes the random bytes: the event log must stay valid JSON.
       {"art: big_ant_1: ants/big_ant.svg: ", "art: red_ant_1: ants/ant.svg: ",
        "sound: splat1.score line 1", "sound: menu-bg.score line 1",
        "settings: " + (config / "game.json").string(),
        "settings: " + (config / "advertising.json").string() +
            ": is not valid JSON; the advertising runs in test mode",
        "settings: " + (config / "leaderboards.json").string()}},
      {"no settings files",
       [](const fs::path& a) {
         for (const char* name : {"game.json", "advertising.json", "leaderboards.json"})
           fs::remove(a / "config" / name);
       },
       {"settings: " + (config / "game.json").string(),
        "settings: " + (config / "leaderboards.json").string()}},
      {"a cut-off art manifest and a missing included one",
       [](const fs::path& a) {
         Write(a / "art" / "ants" / "manifest.json", "{\"sprites\": [{\"name\": \"red_");
         fs::remove(a / "art" / "menus" / "manifest.json");
       },
       {"art: manifest"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(assets());
    fs::copy(kShippedAssets, assets(), fs::copy_options::recursive);
    c.damage(assets());
    const ScopedEnv folder("QUIBZY_ASSETS", assets().string());
    const RunResult run = RunQuibzy(w_, kTimedGame);
    ExpectPlayedToTheEnd(run);
    for (const std::string& line : c.lines)
      EXPECT_FALSE(LineStartingWith(run, line).is_null()) << "no line starting '" << line << "'";
    fs::remove_all(w_.path() / "data");
  }
}

TEST_F(AssetFaultsTest, NoFontThroughFontconfigWarnsAndTheGameIsStillPlayed) {
  const fs::path config = w_.File("empty-fonts.conf");
  Write(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  const ScopedEnv fonts("FONTCONFIG_FILE", config.string());
  const ScopedEnv folder("QUIBZY_ASSETS", assets().string());
  const RunResult run = RunQuibzy(w_, kTimedGame);
  ExpectPlayedToTheEnd(run);
  EXPECT_FALSE(LineStartingWith(run, "text: ").is_null());
}

// Whether `program` is found on PATH.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    if (::access((fs::path(folders.substr(start, end - start)) / program).c_str(), X_OK) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

// A windowed run needs a display: the program runs under xvfb-run, with an audio driver that
// does not exist. Long steps keep the minute of game time to a few seconds of frames.
TEST(AudioDeviceFaultTest, NoSoundDeviceWarnsAndTheGameIsPlayedSilently) {
  if (!OnPath("xvfb-run"))
    GTEST_SKIP() << "xvfb-run is not installed (Debian: xvfb), so no window can be opened";
  Workspace w;
  const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  // Under the sanitiser: the X and GL drivers a window loads leak at exit from modules they have
  // unloaded, which no suppression can name; memory errors are still caught.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const ScopedEnv leaks("ASAN_OPTIONS",
                        std::string(asan != nullptr ? asan : "") + ":detect_leaks=0");
  const fs::path events = w.File("events.jsonl");
  std::vector<std::string> args = {"xvfb-run",
                                   "-a",
                                   QUIBZY_BINARY,
                                   "--data-dir",
                                   (w.path() / "data").string(),
                                   "--events",
                                   events.string(),
                                   "--fixed-dt",
                                   "0.5"};
  args.insert(args.end(), kTimedGame.begin(), kTimedGame.end());
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string stderr_file = w.File("stderr.txt").string();
  posix_spawn_file_actions_addopen(&actions, 2, stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);

  RunResult run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);) {
    run.events.push_back(json::parse(line, nullptr, false));
    ASSERT_FALSE(run.events.back().is_discarded()) << line;
  }
  ExpectPlayedToTheEnd(run);
  EXPECT_FALSE(LineStartingWith(run, "audio: no sound device").is_null()) << Read(stderr_file);
}

}  // namespace
}  // namespace e2e
