// Without a usable assets folder the program does not start a game without pictures or sound:
// it exits with status 1 and one line on standard error that names where it looked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/quibzy_runner.h"
#include "tests/support/source_tree.h"

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Exit {
  int code = -1;
  std::string stderrText;
};

// Runs `program` headless for a second with QUIBZY_ASSETS set to `assets` (unset when empty).
Exit RunWithAssets(const Workspace& w, const fs::path& program, const std::string& assets) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!std::string_view(*e).starts_with("QUIBZY_ASSETS="))
      env.emplace_back(*e);
  }
  if (!assets.empty())
    env.push_back("QUIBZY_ASSETS=" + assets);
  std::vector<std::string> args = {program.string(), "--headless",
                                   "--quit-after",   "1",
                                   "--data-dir",     (w.path() / "data").string()};
  std::vector<char*> argv;
  std::vector<char*> envp;
  for (std::string& a : args)
    argv.push_back(a.data());
  for (std::string& e : env)
    envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const std::string stderr_file = w.File("stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Exit exit;
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child)
    return exit;
  exit.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(stderr_file);
  exit.stderrText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return exit;
}

TEST(MissingAssetsTest, EachBrokenFolderIsOneErrorNamingWhereItLooked) {
  const fs::path shipped = testsupport::ShippedAssets();
  ASSERT_TRUE(testsupport::Found(shipped / "art" / "manifest.json"));
  struct Case {
    const char* name;
    std::function<void(const fs::path& assets)> damage;  // null: the folder is not there
    std::string message;                                 // what the line says, after the path
  };
  const Case cases[] = {
      {"QUIBZY_ASSETS names no folder", nullptr, " (named by QUIBZY_ASSETS)"},
      {"no art manifest", [](const fs::path& a) { fs::remove(a / "art" / "manifest.json"); },
       " (named by QUIBZY_ASSETS)"},
      {"a manifest from which nothing loads",
       [](const fs::path& a) { std::ofstream(a / "art" / "manifest.json") << "{\"sprites\": ["; },
       "/art/manifest.json"},
      {"no sound folder", [](const fs::path& a) { fs::remove_all(a / "sound"); }, "/sound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace w;
    const fs::path assets = w.path() / "assets";
    if (c.damage) {
      fs::copy(shipped, assets, fs::copy_options::recursive);
      c.damage(assets);
    }
    const Exit exit = RunWithAssets(w, QUIBZY_BINARY, assets.string());
    EXPECT_EQ(exit.code, 1);
    // The log's own lines come first; the error is the last line.
    const std::size_t last = exit.stderrText.rfind('\n', exit.stderrText.size() - 2) + 1;
    const std::string line = exit.stderrText.substr(last);
    EXPECT_TRUE(line.starts_with("quibzy: ")) << exit.stderrText;
    EXPECT_NE(line.find(assets.string() + c.message), std::string::npos) << exit.stderrText;
  }
}

// A program that is neither in a build tree nor installed names both places it tried: beside
// itself, and where the configured install layout puts the assets.
TEST(MissingAssetsTest, AProgramWithoutItsInstallNamesBothPlaces) {
  Workspace w;
  fs::create_directories(w.path() / "bin");
  const fs::path program = w.path() / "bin" / "quibzy";
  fs::copy_file(QUIBZY_BINARY, program);
  const Exit exit = RunWithAssets(w, program, "");
  EXPECT_EQ(exit.code, 1);
  const fs::path folder = fs::weakly_canonical(w.path());
  EXPECT_NE(exit.stderrText.find((folder / "bin" / "assets").string()), std::string::npos)
      << exit.stderrText;
  const fs::path installed = (folder / "bin" / QUIBZY_ASSETS_FROM_PROGRAM).lexically_normal();
  EXPECT_NE(exit.stderrText.find(installed.string()), std::string::npos) << exit.stderrText;
}

}  // namespace
}  // namespace e2e
