// The safe whole-file write against what may stand at or beside its target: symbolic links,
// devices, pipes and folders are left alone, errors carry the system's reason, and a regular
// file is replaced in one step.
#include "platform/engine/io/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Tests call WriteFileAtomically on paths inside a new private folder and check the returned
// optional: nullopt for success, a message for failure. What stands in the folder afterwards
// matters as much, so Names lists it as a set in which a leftover temporary or a vanished entry
// shows up as a difference, and Read fetches bytes for comparison. The folder is made before a
// test body runs and removed after it, so a test may plant whatever it likes there.
class SafeWriteTest : public ::testing::Test {
 protected:
  SafeWriteTest() {
    std::string pattern = (fs::temp_directory_path() / "quibzy-safe-write-XXXXXX").string();
    // mkdtemp fills in the six X characters in place, so it needs a writable buffer, and the
    // pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
      throw fs::filesystem_error("mkdtemp", pattern, {});
    folder = pattern;
  }
  ~SafeWriteTest() override {
    // With an error_code remove_all reports failure instead of throwing; an exception leaving a
    // destructor would end the whole test program. Symbolic links inside are removed themselves,
    // not followed.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.insert(entry.path().filename().string());
    return names;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder;
};

TEST_F(SafeWriteTest, ASymlinkPlantedAtTheOldTemporaryNameIsNeitherFollowedNorReplaced) {
  const fs::path victim = folder / "victim";
  std::ofstream(victim) << "precious";
  const fs::path file = folder / "shot.png";
  // One name is a fixed suffix, the other a template whose X characters were never filled in.
  // Opening either for writing would send "picture" through the link into the victim.
  for (const std::string name : {"shot.png.tmp", ".shot.png.tmp-XXXXXX"})
    fs::create_symlink(victim, folder / name);

  ASSERT_EQ(WriteFileAtomically(file, "picture"), std::nullopt);
  EXPECT_EQ(Read(file), "picture");
  EXPECT_EQ(Read(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(folder / "shot.png.tmp"));
  EXPECT_TRUE(fs::is_symlink(folder / ".shot.png.tmp-XXXXXX"));
  EXPECT_EQ(Names(),
            (std::set<std::string>{"victim", "shot.png", "shot.png.tmp", ".shot.png.tmp-XXXXXX"}));
}

TEST_F(SafeWriteTest, AnythingButARegularFileAtTheTargetIsRefusedAndLeftAlone) {
  const fs::path victim = folder / "victim";
  std::ofstream(victim) << "precious";
  const fs::path fifo = folder / "fifo";
  // Opening a pipe for writing normally blocks until a reader comes, so a write that simply opened
  // its target would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link = folder / "link";
  fs::create_symlink(victim, link);
  const fs::path dangling = folder / "dangling";
  // A check that follows links sees nothing at this path and would take it for free; the later
  // look for "nowhere" shows that no file was made at the link's end.
  fs::create_symlink(folder / "nowhere", dangling);
  const fs::path sub = folder / "sub";
  fs::create_directory(sub);
  struct Case {
    fs::path target;
    const char* says;
  };
  std::vector<Case> cases = {
      {fifo, "not a regular file"},
      {link, "symbolic link"},
      {dangling, "symbolic link"},
      {sub, "folder"},
  };
  // A device node (the null device) can only be made with the privilege to make one.
  const fs::path device = folder / "device";
  if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
    cases.push_back({device, "not a regular file"});

  // Taken after all targets are planted, so it holds the device exactly when mknod succeeded.
  const std::set<std::string> before = Names();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const std::optional<std::string> error = WriteFileAtomically(c.target, "picture");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(c.target.string()), std::string::npos) << *error;
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
  }
  EXPECT_EQ(Names(), before);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
  EXPECT_TRUE(fs::is_empty(sub));
  EXPECT_EQ(Read(victim), "precious");
  if (fs::exists(device)) {
    EXPECT_TRUE(fs::is_character_file(device));
  }
}

TEST_F(SafeWriteTest, FailuresCarryTheSystemsReason) {
  std::ofstream(folder / "plain") << "x";
  struct Case {
    fs::path target;
    int error;
  };
  // The first parent does not exist; the second is a regular file used as a folder. The two need
  // different reasons, so one fixed message could not pass.
  const Case cases[] = {
      {folder / "missing" / "shot.png", ENOENT},
      {folder / "plain" / "shot.png", ENOTDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const std::optional<std::string> error = WriteFileAtomically(c.target, "picture");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(std::strerror(c.error)), std::string::npos) << *error;
    // "Success" is the text for error number 0, which would appear if the message were built from
    // an error number that was never set.
    EXPECT_EQ(error->find("Success"), std::string::npos) << *error;
  }
}

TEST_F(SafeWriteTest, ARegularFileIsReplacedInOneStep) {
  const fs::path file = folder / "shot.png";
  std::ofstream(file) << "old picture";
  // A reader that opened the old file keeps reading the old bytes: the new file is a new
  // inode renamed into place, never the old one rewritten.
  const int reader = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(WriteFileAtomically(file, "new picture"), std::nullopt);
  char old[32] = {};
  // The descriptor belongs to the old inode, not to the name, so it still yields "old picture"
  // after the rename. One byte of the buffer stays zero as a terminator.
  const ssize_t got = ::read(reader, old, sizeof old - 1);
  ::close(reader);
  // A failed read returns -1, which would become a huge length if cast; it counts as an empty
  // string instead.
  EXPECT_EQ(std::string(old, got > 0 ? static_cast<std::size_t>(got) : 0), "old picture");
  EXPECT_EQ(Read(file), "new picture");
  // Only the owner may read and write the new file, whatever mode the stream gave the old one.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(), std::set<std::string>{"shot.png"});
}

}  // namespace
}  // namespace engine
