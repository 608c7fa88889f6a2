// The real program with a data folder it cannot write to: a read-only folder and a full disk.
// The game must warn in its event log, play the game to the result screen, exit 0, and leave
// the best scores and leaderboards already in the folder exactly as they were.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "tests/e2e/quibzy_runner.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The files the earlier games left: the best scores and the leaderboard database.
const char* const kPlayerFiles[] = {"store.txt", "leaderboards.sqlite3"};

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const char* name : kPlayerFiles)
    files[name] = Bytes(folder / name);
  return files;
}

// A small tmpfs over a folder for the length of a test; needs root.
class TmpfsMount {
 public:
  explicit TmpfsMount(fs::path at, const std::string& size) : at_(std::move(at)) {
    fs::create_directories(at_);
    const std::string options = "size=" + size + ",mode=0755";
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_)
      error_ = std::strerror(errno);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  ~TmpfsMount() {
    if (mounted_)
      ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }
  bool RemountReadOnly() const {
    return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  fs::path at_;
  bool mounted_ = false;
  std::string error_;
};

// Writes zeros into `file` until the file system refuses; true when it ended full.
bool FillUp(const fs::path& file) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr)
    return false;
  std::setvbuf(out, nullptr, _IONBF, 0);
  const std::string block(4096, '\0');
  while (std::fwrite(block.data(), 1, block.size(), out) == block.size()) {
  }
  const bool full = errno == ENOSPC;
  std::fclose(out);
  // Whatever single bytes are left too, so no small write can slip in.
  if (std::FILE* tail = std::fopen(file.c_str(), "ab")) {
    std::setvbuf(tail, nullptr, _IONBF, 0);
    while (std::fputc(0, tail) != EOF) {
    }
    std::fclose(tail);
  }
  return full;
}

// The first warning line of the run that starts with `prefix`; null when none does.
json LineStartingWith(const RunResult& run, const std::string& prefix) {
  for (const json& line : run.Named("log")) {
    if (line["level"] == "warning" && line["text"].get<std::string>().starts_with(prefix))
      return line;
  }
  return nullptr;
}

class StorageFaultsTest : public ::testing::Test {
 protected:
  // One timed game played by a weak player leaves a best score and a leaderboard row, which
  // the stronger player of PlayBetterGame beats.
  void SetUp() override {
    const RunResult first = RunQuibzy(
        old_, {"--panel", "TimeModePanel", "--seed", "21", "--autoplay=0.3", "--quit-after", "70"});
    ASSERT_EQ(first.exitCode, 0);
    const json over = first.First("game_over");
    ASSERT_FALSE(over.is_null());
    old_best_ = over["best"];
  }

  // Copies the old player files into the test's data folder.
  void CopyOldData() const {
    fs::create_directories(data());
    for (const char* name : kPlayerFiles)
      fs::copy_file(old_.path() / "data" / name, data() / name);
  }

  fs::path data() const { return w_.path() / "data"; }

  // A timed game to its result screen whose new best score the game tries to save.
  void PlayBetterGame(const std::string& reason) {
    const auto before = Snapshot(data());
    const RunResult run = RunQuibzy(
        w_, {"--panel", "TimeModePanel", "--seed", "21", "--autoplay", "--quit-after", "80"});
    EXPECT_EQ(run.exitCode, 0);
    const json over = run.First("game_over");
    ASSERT_FALSE(over.is_null()) << "the game was played to its end";
    EXPECT_GT(over["score"].get<int>(), old_best_) << "a new best the game tries to save";
    EXPECT_FALSE(run.First("panel_opened", "panel", "GameOverPanel").is_null());
    const json warning = LineStartingWith(run, "store: cannot write");
    ASSERT_FALSE(warning.is_null()) << "the failed save of the best score warns";
    EXPECT_NE(warning["text"].get<std::string>().find(reason), std::string::npos) << warning;
    EXPECT_FALSE(LineStartingWith(run, "games: leaderboards shown but not stored").is_null())
        << "the old leaderboards are still read";
    const json submit = run.First("leaderboard_submit");
    ASSERT_FALSE(submit.is_null());
    EXPECT_EQ(submit["ok"], false) << "a score that could not be stored is not reported as stored";
    EXPECT_EQ(Snapshot(data()), before) << "the old best scores and leaderboards are intact";
  }

  Workspace old_;
  Workspace w_;
  int old_best_ = 0;
};

TEST_F(StorageFaultsTest, ReadOnlyDataFolderWarnsPlaysOnAndKeepsTheOldData) {
  if (::geteuid() == 0) {
    // Root writes through permission bits, so only a read-only mount stops it.
    TmpfsMount mount(data(), "8m");
    if (!mount.mounted())
      GTEST_SKIP() << "cannot mount a tmpfs to make read-only: " << mount.error();
    CopyOldData();
    ASSERT_TRUE(mount.RemountReadOnly()) << std::strerror(errno);
    PlayBetterGame("Read-only file system");
    return;
  }
  CopyOldData();
  for (const char* name : kPlayerFiles)
    fs::permissions(data() / name, fs::perms::owner_read, fs::perm_options::replace);
  fs::permissions(data(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  PlayBetterGame("Permission denied");
  fs::permissions(data(), fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(StorageFaultsTest, FullDiskWarnsPlaysOnAndKeepsTheOldData) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "a full disk needs a small tmpfs, and mounting one needs root";
  TmpfsMount mount(data(), "1m");
  if (!mount.mounted())
    GTEST_SKIP() << "cannot mount a small tmpfs to fill: " << mount.error();
  CopyOldData();
  ASSERT_TRUE(FillUp(data() / "filler"));
  PlayBetterGame("No space left on device");
}

// The store is damaged, and the disk has room for the clean store the game would write (one
// page) but not for the copy aside of the damaged one (three pages): the game must not replace
// the one file a person could still repair.
TEST_F(StorageFaultsTest, DamagedStoreOnAFullDiskKeepsItsBytes) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "a full disk needs a small tmpfs, and mounting one needs root";
  TmpfsMount mount(data(), "1m");
  if (!mount.mounted())
    GTEST_SKIP() << "cannot mount a small tmpfs to fill: " << mount.error();
  // Nothing else may take the pages left: the cache lives elsewhere, and the leaderboards
  // cannot open their database.
  fs::create_directories(w_.path() / "cache");
  fs::create_directory_symlink(w_.path() / "cache", data() / "cache");
  fs::create_directory(data() / "leaderboards.sqlite3");
  fs::copy_file(old_.path() / "data" / "store.txt", data() / "store.txt");
  {
    std::ofstream store(data() / "store.txt", std::ios::app);
    for (int line = 0; line < 450; ++line)
      store << "a line a crash left\n";
  }
  const std::string damaged = Bytes(data() / "store.txt");
  ASSERT_GT(damaged.size(), 2 * 4096u);
  std::ofstream(data() / "reserve", std::ios::binary) << std::string(2 * 4096, 'r');
  ASSERT_TRUE(FillUp(data() / "filler"));
  fs::remove(data() / "reserve");  // two pages left free

  const RunResult run = RunQuibzy(
      w_, {"--panel", "TimeModePanel", "--seed", "21", "--autoplay", "--quit-after", "80"});
  EXPECT_EQ(run.exitCode, 0);
  const json over = run.First("game_over");
  ASSERT_FALSE(over.is_null()) << "the game was played to its end";
  EXPECT_GT(over["score"].get<int>(), old_best_) << "a new best the game would save";
  const json warning = LineStartingWith(run, "store: '");
  ASSERT_FALSE(warning.is_null());
  const std::string text = warning["text"];
  EXPECT_NE(text.find("could not copy it aside"), std::string::npos) << text;
  EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
  EXPECT_NE(text.find("saving nothing"), std::string::npos) << text;
  EXPECT_EQ(run.Named("saving_off").size(), 1u);
  EXPECT_TRUE(Bytes(data() / "store.txt") == damaged) << "the damaged store was replaced";
  EXPECT_FALSE(fs::exists(data() / "store.txt.bad"));
}

}  // namespace
}  // namespace e2e
