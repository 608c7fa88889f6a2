// The program's screenshots (the same write as the contact sheet's and the shared picture's)
// against what stands at or beside their names: only a regular file is replaced, nothing planted is
// followed, and the warning gives the reason.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Warnings(const RunResult& run) {
  std::vector<std::string> out;
  for (const json& line : run.Named("log")) {
    if (line["level"] != "info")
      out.push_back(line["text"].get<std::string>());
  }
  return out;
}

TEST(OutputFilesTest, ScreenshotsReplaceOnlyRegularFilesAndFollowNothing) {
  Workspace w;
  const fs::path victim = w.File("victim");
  std::ofstream(victim) << "precious";
  const fs::path fifo = w.File("fifo.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = w.File("folder.png");
  fs::create_directory(folder);
  const fs::path old = w.File("old.png");
  std::ofstream(old) << "an old picture";
  // The name the earlier writer used for its temporary, planted as a link to another file.
  fs::create_symlink(victim, w.File("old.png.tmp"));

  const fs::path script = w.Script("0.5 screenshot " + fifo.string() + "\n0.5 screenshot " +
                                   folder.string() + "\n0.5 screenshot " + old.string() + "\n");
  const RunResult run = RunQuibzy(w, {"--script", script.string(), "--quit-after", "1"});
  ASSERT_EQ(run.exitCode, 0);

  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(Read(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(w.File("old.png.tmp")));
  EXPECT_EQ(Read(old).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const std::vector<std::string> warnings = Warnings(run);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "cannot write '" + fifo.string() +
                             "': it is not a regular file (a device, pipe or socket), which is "
                             "left alone");
  EXPECT_EQ(warnings[1],
            "cannot write '" + folder.string() + "': it is a folder, which is left alone");
}

}  // namespace
}  // namespace e2e
