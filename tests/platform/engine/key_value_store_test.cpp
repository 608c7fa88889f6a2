// Tests for atomic file writes and the settings store built on them, including damaged files.
#include "platform/engine/io/key_value_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/io/atomic_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A fresh folder under the system temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quibzy-store-test-XXXXXX").string();
    // mkdtemp writes the unique name into the buffer it is given, so the string must be writable
    // and is the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
      throw fs::filesystem_error("mkdtemp", pattern, {});
    path_ = pattern;
  }
  // Two copies would own one folder, and the first to be destroyed would remove it from under the
  // other.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    // Cleaning up must not throw from a destructor, so a failure to remove the folder is dropped.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failure here ends
// only this helper; the calling test goes on.
void WriteRaw(const fs::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  ASSERT_TRUE(out.good()) << path;
}

// A missing file reads as an empty string, so tests that care about the difference also ask
// whether the file exists.
std::string ReadRaw(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// ---- Atomic file ----------------------------------------------------------------------------

TEST(AtomicFileTest, WritesThenReplacesContentLeavingNoTemporary) {
  TempFolder folder;
  const fs::path file = folder.path() / "scores";
  ASSERT_EQ(WriteFileAtomically(file, "old"), std::nullopt);
  EXPECT_EQ(ReadRaw(file), "old");

  // The length is given because the bytes include a NUL; built from the literal alone the string
  // would stop after "new".
  const std::string binary("new\0\xff\n", 6);
  ASSERT_EQ(WriteFileAtomically(file, binary), std::nullopt);
  EXPECT_EQ(ReadWholeFile(file), binary);
  EXPECT_EQ(Names(folder.path()), std::set<std::string>{"scores"});
}

TEST(AtomicFileTest, FailureLeavesOldContentAndNoTemporary) {
  TempFolder folder;
  WriteRaw(folder.path() / "blocker", "a plain file");
  fs::create_directory(folder.path() / "taken");
  WriteRaw(folder.path() / "taken" / "inside", "keep");
  // Taken after the setup and before the failing writes, so a temporary left behind by any of them
  // makes the sets differ.
  const std::set<std::string> before = Names(folder.path());

  struct Case {
    const char* name;
    fs::path target;
  };
  // Each target fails for its own reason. Appending an empty name to a path leaves a trailing
  // separator, so the last one has a folder but no file name.
  const Case cases[] = {
      {"parent is a regular file", folder.path() / "blocker" / "file"},
      {"parent is missing", folder.path() / "missing" / "file"},
      {"target is a folder", folder.path() / "taken"},
      {"path names no file", folder.path() / ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> error = WriteFileAtomically(c.target, "new");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(c.target.string()), std::string::npos) << *error;
  }
  EXPECT_EQ(Names(folder.path()), before);
  EXPECT_EQ(ReadRaw(folder.path() / "blocker"), "a plain file");
  // The folder has something in it, so this also shows that a refused write did not clear the
  // folder to make room.
  EXPECT_EQ(Names(folder.path() / "taken"), std::set<std::string>{"inside"});
  EXPECT_EQ(ReadRaw(folder.path() / "taken" / "inside"), "keep");
}

TEST(AtomicFileTest, ReadWholeFileRefusesFilesOverTheCap) {
  TempFolder folder;
  const fs::path file = folder.path() / "eleven";
  WriteRaw(file, "eleven byte");
  // The cap is inclusive: the text is 11 bytes long, so a cap of 11 lets it through and a cap of
  // 10 refuses it.
  EXPECT_EQ(ReadWholeFile(file, 11), "eleven byte");
  std::string error;
  EXPECT_EQ(ReadWholeFile(file, 10, &error), std::nullopt);
  EXPECT_NE(error.find("larger than the 10 bytes"), std::string::npos) << error;
}

TEST(AtomicFileTest, ReadWholeFileReportsMissingAndUnreadable) {
  TempFolder folder;
  WriteRaw(folder.path() / "empty", "");
  // An empty file is a success holding an empty string, not the nullopt of a failed read.
  EXPECT_EQ(ReadWholeFile(folder.path() / "empty"), "");

  // The second path is the folder itself. On Linux a folder can be opened for reading and fails
  // only at the read, so the error has to be caught there as well.
  for (const fs::path& path : {folder.path() / "missing", folder.path()}) {
    std::string error;
    EXPECT_EQ(ReadWholeFile(path, &error), std::nullopt) << path;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(path), std::nullopt);  // no error out-parameter is fine too
  }
}

// ---- Key-value store ------------------------------------------------------------------------

class KeyValueStoreTest : public ::testing::Test {
 protected:
  KeyValueStoreTest() {
    // Set before any store is built, because loading happens in the store's constructor and may
    // already log.
    log_.SetEcho(false);
    log_.SetCapture(true);
  }

  fs::path BadCopy() const { return fs::path(file_.string() + ".bad"); }

  // Members are built in the order they are declared, and file_ takes its path from folder_, so
  // the folder must come first. Stores are locals of the tests and are gone before the log they
  // refer to.
  TempFolder folder_;
  fs::path file_ = folder_.path() / "settings.txt";
  Log log_;
};

TEST_F(KeyValueStoreTest, MissingFileGivesDefaultsQuietly) {
  const KeyValueStore store(file_, log_);
  EXPECT_EQ(store.path(), file_);
  EXPECT_EQ(store.GetInt("sound", 1), 1);
  // Without a default of its own a missing key reads as 0, so HasKey is the way to tell a stored 0
  // from no value.
  EXPECT_EQ(store.GetInt("sound"), 0);
  EXPECT_FALSE(store.HasKey("sound"));
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(log_.CapturedLines().empty());
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(KeyValueStoreTest, DirtyTracksRealChangesUntilSaved) {
  KeyValueStore store(file_, log_);
  // Storing 0 under a new key is a change, although GetInt would have returned 0 anyway: the key
  // now exists and beats the default of 1 below.
  store.SetInt("sound", 0);
  EXPECT_TRUE(store.HasKey("sound"));
  EXPECT_EQ(store.GetInt("sound", 1), 0);
  EXPECT_TRUE(store.dirty());

  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.dirty());
  // The value is the one already saved, so the store stays clean; only a different value makes it
  // dirty again.
  store.SetInt("sound", 0);
  EXPECT_FALSE(store.dirty());
  store.SetInt("sound", 1);
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(store.GetInt("sound"), 1);
}

TEST_F(KeyValueStoreTest, SavedFileIsSortedAndEscaped) {
  KeyValueStore store(file_, log_);
  store.SetInt("zebra", 1);
  store.SetInt("a=b", -3);
  store.SetInt("100%", 2147483647);
  store.SetInt("tab\there", -2147483648);
  ASSERT_TRUE(store.Save());
  // Lines come out in byte order of the keys, whatever order they were set in. A percent sign, an
  // equals sign and control bytes in a key become a percent sign and two upper-case hex digits, so
  // the first bare equals sign on a line ends the key.
  EXPECT_EQ(ReadRaw(file_),
            "quibzy-store 1\n"
            "100%25=2147483647\n"
            "a%3Db=-3\n"
            "tab%09here=-2147483648\n"
            "zebra=1\n");
}

TEST_F(KeyValueStoreTest, TrickyKeysSurviveSaveAndLoad) {
  // The keys are picked to collide with the format: separators, line ends, a NUL, text that looks
  // like an escape and the header line itself. The s suffix keeps the bytes after the NUL.
  const std::vector<std::pair<std::string, int>> entries = {
      {"", 1},
      {"=", 2},
      {"a=b=c", 3},
      {"%41", 4},
      {"%", 5},
      {"line\nbreak", 6},
      {"cr\r", 7},
      {"nul\0byte"s, 8},
      {"\x7f\x01\x1f", 9},
      {"caf\xc3\xa9 ant", 10},
      {"\xff\xfe", 11},
      {"quibzy-store 1", 12},
      {" spaced key ", INT_MIN},
      {"best", INT_MAX},
  };
  {
    // The inner scope closes this store before the next one loads, so the values checked below can
    // only have come from the file.
    KeyValueStore store(file_, log_);
    for (const auto& [key, value] : entries)
      store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
  }
  const KeyValueStore loaded(file_, log_);
  for (const auto& [key, value] : entries) {
    EXPECT_TRUE(loaded.HasKey(key)) << key;
    // The default of -1 is not among the stored values, so a lost key cannot pass for a loaded
    // one.
    EXPECT_EQ(loaded.GetInt(key, -1), value) << key;
  }
  EXPECT_FALSE(loaded.HasKey("A"));  // "%41" must not have been decoded as an escape
  EXPECT_FALSE(loaded.dirty());
  EXPECT_TRUE(log_.CapturedLines().empty());
  EXPECT_FALSE(fs::exists(BadCopy()));
}

TEST_F(KeyValueStoreTest, SaveCreatesMissingFolders) {
  // Two levels of folders are missing. WriteFileAtomically alone fails when the parent is missing,
  // so the store has to make the folders first.
  const fs::path nested = folder_.path() / "a" / "b" / "settings.txt";
  KeyValueStore store(nested, log_);
  store.SetInt("level", 4);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadRaw(nested), "quibzy-store 1\nlevel=4\n");
}

struct FileCase {
  const char* name;
  // A std::string, not a C string, so that a case can hold NUL bytes.
  std::string contents;
  std::string saved_after;   // what a save right after loading writes
  const char* problem = "";  // expected in the warning, for damaged files
};

class CleanFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(CleanFileTest, LoadsWithoutWarning) {
  const FileCase& c = GetParam();
  WriteRaw(file_, c.contents);
  KeyValueStore store(file_, log_);
  EXPECT_TRUE(log_.CapturedLines().empty());
  EXPECT_FALSE(store.dirty());
  EXPECT_FALSE(fs::exists(BadCopy()));
  // Nothing is dirty, yet the save still writes the file out in its standard form: lines read as
  // b=2, a=1 come back as a=1, b=2.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadRaw(file_), c.saved_after);
}

// A missing line end after a complete entry is no damage, and neither is an empty file. For a
// repeated key the last line counts. A carriage return before the line end is dropped, and the
// lower-case escape %3d is read but written back as %3D.
INSTANTIATE_TEST_SUITE_P(
    Files, CleanFileTest,
    ::testing::Values(
        FileCase{"empty", "", "quibzy-store 1\n"},
        FileCase{"header_only", "quibzy-store 1\n", "quibzy-store 1\n"},
        FileCase{"header_without_newline", "quibzy-store 1", "quibzy-store 1\n"},
        FileCase{"last_line_without_newline", "quibzy-store 1\nb=2\na=1",
                 "quibzy-store 1\na=1\nb=2\n"},
        FileCase{"later_duplicate_wins", "quibzy-store 1\na=1\na=7\n", "quibzy-store 1\na=7\n"},
        FileCase{"extreme_values", "quibzy-store 1\nmin=-2147483648\nmax=2147483647\n",
                 "quibzy-store 1\nmax=2147483647\nmin=-2147483648\n"},
        FileCase{"crlf_and_lower_case_escape", "quibzy-store 1\r\nx%3d=1\r\n",
                 "quibzy-store 1\nx%3D=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

class DamagedFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DamagedFileTest, WarnsOnceKeepsGoodEntriesAndCopiesTheFileAside) {
  const FileCase& c = GetParam();
  WriteRaw(file_, c.contents);
  // An older copy is already there, so the check on the copy's contents below also proves that it
  // gets replaced.
  WriteRaw(BadCopy(), "an older damaged copy");

  KeyValueStore store(file_, log_);

  const std::vector<LogLine> lines = log_.CapturedLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::kWarning);
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(lines[0].text.rfind("store: ", 0), 0u) << lines[0].text;
  EXPECT_NE(lines[0].text.find(file_.string()), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find(c.problem), std::string::npos) << lines[0].text;
  EXPECT_EQ(ReadRaw(BadCopy()), c.contents);
  EXPECT_EQ(ReadRaw(file_), c.contents);  // loading never rewrites the file
  // The good entries in memory no longer match the damaged file, so the store counts as changed
  // without any SetInt.
  EXPECT_TRUE(store.dirty());

  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadRaw(file_), c.saved_after);
  log_.ClearCaptured();
  // The save has repaired the file: loading it again gives no warning.
  const KeyValueStore reloaded(file_, log_);
  EXPECT_TRUE(log_.CapturedLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        FileCase{"garbage_among_good_lines", "quibzy-store 1\na=1\nthis is junk\nb=2\n",
                 "quibzy-store 1\na=1\nb=2\n", "line 3"},
        FileCase{"bad_header", "quibzy-store 9\na=1\n", "quibzy-store 1\na=1\n", "bad header"},
        FileCase{"missing_header", "b=2\na=1\n", "quibzy-store 1\na=1\nb=2\n", "missing header"},
        FileCase{"half_written_header", "quibzy-st", "quibzy-store 1\n", "bad header"},
        FileCase{"value_out_of_range", "quibzy-store 1\nbig=2147483648\nsmall=-2147483649\nok=5\n",
                 "quibzy-store 1\nok=5\n", "out of range"},
        FileCase{"half_written_value", "quibzy-store 1\na=1\nb=", "quibzy-store 1\na=1\n",
                 "cut off"},
        FileCase{"half_written_key", "quibzy-store 1\na=1\nbes", "quibzy-store 1\na=1\n",
                 "cut off"},
        FileCase{"binary_junk", "quibzy-store 1\na=1\n\0\x01\xfe\xff=\x02\x03\nb=2\n\xff\xfe\0"s,
                 "quibzy-store 1\na=1\nb=2\n", "line 3"},
        FileCase{"invalid_escapes", "quibzy-store 1\n%zz=1\nx%4=2\nend%=3\nok=4\n",
                 "quibzy-store 1\nok=4\n", "invalid escape"},
        FileCase{"not_numbers", "quibzy-store 1\na= 1\nb=1x\nc=+1\nd=\ne=-\nok=1\n",
                 "quibzy-store 1\nok=1\n", "not a number"},
        FileCase{"blank_line", "quibzy-store 1\na=1\n\nb=2\n", "quibzy-store 1\na=1\nb=2\n",
                 "line 3"},
        FileCase{"raw_control_byte_in_key", "quibzy-store 1\nta\tb=1\nok=2\n",
                 "quibzy-store 1\nok=2\n", "control byte"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is there but cannot be read is never replaced: the run plays with defaults,
// warns once and saves nothing.
struct UnreadableCase {
  const char* name;
  // Puts the unreadable thing at the path; false when this user cannot set it up.
  std::function<bool(const fs::path& file)> plant;
  const char* problem;
};

class UnreadableFileTest : public KeyValueStoreTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, WarnsOncePlaysWithDefaultsAndNeverReplacesIt) {
  const UnreadableCase& c = GetParam();
  if (!c.plant(file_))
    GTEST_SKIP() << "root reads through permission bits (the end-to-end test covers it)";
  // Zero stands for something that is not a regular file and turns off the size and content checks
  // further down.
  const auto size = fs::is_regular_file(file_) ? fs::file_size(file_) : 0;
  KeyValueStore store(file_, log_);
  EXPECT_FALSE(store.HasKey("best"));
  ASSERT_EQ(log_.CountAtLeast(LogLevel::kWarning), 1u);
  const std::string warning = log_.CapturedLines()[0].text;
  EXPECT_EQ(warning.rfind("store: ", 0), 0u) << warning;
  EXPECT_NE(warning.find(c.problem), std::string::npos) << warning;
  // notSaving holds the reason why this store refuses to save; it is empty while saving is
  // possible.
  EXPECT_FALSE(store.notSaving().empty());

  store.SetInt("best", 1);
  // The second call checks that a refusal already reported is not logged again.
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log_.CountAtLeast(LogLevel::kWarning), 1u) << "one warning for the run";
  if (size > 0) {
    EXPECT_EQ(fs::file_size(file_), size);
    // The file without permissions must be opened up before its contents can be compared. Its size
    // could be read before that, since asking for a size needs no right to read the file.
    fs::permissions(file_, fs::perms::owner_all);
    // Only the small file, 24 bytes long, is read back; the sparse one would fill memory with five
    // gigabytes.
    if (size < 100) {
      EXPECT_EQ(ReadRaw(file_), "quibzy-store 1\nbest=777\n");
    }
  }
  // Unlike a damaged file, an unreadable one is not copied aside either, so the folder holds just
  // what was planted.
  EXPECT_FALSE(fs::exists(BadCopy()));
  EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{file_.filename().string()}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    ::testing::Values(
        UnreadableCase{"folder_in_its_place",
                       [](const fs::path& file) { return fs::create_directory(file); },
                       "not a regular file"},
        UnreadableCase{"no_permission",
                       [](const fs::path& file) {
                         WriteRaw(file, "quibzy-store 1\nbest=777\n");
                         // Comes after the write, which needs the permission itself. Root is not
                         // stopped by permission bits, so the case reports that it could not be
                         // set up.
                         fs::permissions(file, fs::perms::none);
                         return ::geteuid() != 0;
                       },
                       "Permission denied"},
        // Sparse, so it costs no disk: reading it whole would cost five gigabytes of memory.
        UnreadableCase{"five_gigabytes",
                       [](const fs::path& file) {
                         WriteRaw(file, "quibzy-store 1\n");
                         // The unsigned long long keeps the shift from overflowing: 5 << 30 does
                         // not fit a 32-bit int.
                         fs::resize_file(file, 5ull << 30);
                         return true;
                       },
                       "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, ADamagedFileThatCannotBeCopiedAsideIsNeverReplaced) {
  const std::string damaged = "quibzy-store 1\nbest=555\njunk\n";
  WriteRaw(file_, damaged);
  // A folder with something in it where the copy should go: the copy cannot land.
  fs::create_directories(BadCopy() / "in-the-way");
  KeyValueStore store(file_, log_);
  // The good entry is still loaded and playable; only saving is given up, since a save would
  // destroy the one copy of the damaged contents.
  EXPECT_EQ(store.GetInt("best"), 555);
  ASSERT_EQ(log_.CountAtLeast(LogLevel::kWarning), 1u);
  EXPECT_NE(log_.CapturedLines()[0].text.find("could not copy it aside"), std::string::npos)
      << log_.CapturedLines()[0].text;
  EXPECT_FALSE(store.notSaving().empty());
  store.SetInt("best", 600);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadRaw(file_), damaged);
}

TEST_F(KeyValueStoreTest, ASaveKeepsWhatAnotherWriterSavedUnlessThisRunChangedIt) {
  WriteRaw(file_, "quibzy-store 1\nbest=10\nlevel=1\nmusic=1\nsound=1\n");
  // Both loaded before the other writer saved; each copy closes after its save, with its lock.
  KeyValueStore slow(file_, log_);
  auto idle = std::make_unique<KeyValueStore>(file_, log_);
  // KeepHighest makes a save settle this key by the larger value instead of by the last writer.
  slow.KeepHighest("best");
  idle->KeepHighest("best");
  {
    KeyValueStore other(file_, log_);
    other.SetInt("best", 28000);
    other.SetInt("level", 2);
    other.SetInt("music", 0);
    other.SetInt("sound", 0);
    ASSERT_TRUE(other.Save());
  }
  EXPECT_TRUE(idle->Save());
  EXPECT_EQ(ReadRaw(file_), "quibzy-store 1\nbest=28000\nlevel=2\nmusic=0\nsound=0\n")
      << "a copy that changed nothing writes none of its old values";
  // Closing this copy gives back the lock it took when saving; while it was open the save below
  // would be refused.
  idle.reset();

  slow.SetInt("best", 500);  // a lower best never wins
  slow.SetInt("level", 3);   // any other key: the last writer wins
  slow.SetInt("new", 7);
  // The save merges with the file as it is now. For best the file's 28000 beats 500, level was
  // changed here so 3 replaces 2, music and sound were not touched here so the other writer's
  // zeros stay, and new is added.
  ASSERT_TRUE(slow.Save());
  EXPECT_EQ(ReadRaw(file_), "quibzy-store 1\nbest=28000\nlevel=3\nmusic=0\nnew=7\nsound=0\n");
  EXPECT_EQ(slow.GetInt("best"), 28000) << "the merged values are the run's from now on";
  EXPECT_TRUE(log_.CapturedLines().empty());
}

// A removed player's keys leave the file even where another copy raised a best meanwhile, and
// only the keys removed: a key set again after its removal is saved.
TEST_F(KeyValueStoreTest, ARemovalLeavesTheFileWhateverAnotherWriterSaved) {
  WriteRaw(file_, "quibzy-store 1\np.2.best=10\np.2.level=4\np.3.best=5\nsound=1\n");
  KeyValueStore store(file_, log_);
  store.KeepHighest("p.2.best");
  // The final dot belongs to the prefix; without it a key such as p.20.best would match too.
  EXPECT_EQ(store.KeysStartingWith("p.2."), (std::vector<std::string>{"p.2.best", "p.2.level"}));
  {
    KeyValueStore other(file_, log_);
    other.SetInt("p.2.best", 900);
    // Only the other copy changes this key, so its 6 has to survive the save that removes the p.2
    // keys.
    other.SetInt("p.3.best", 6);
    ASSERT_TRUE(other.Save());
  }
  for (const std::string& key : store.KeysStartingWith("p.2."))
    store.Remove(key);
  store.Remove("p.2.level");  // twice is once
  store.Remove("p.9.none");   // a key that never was is no fault
  EXPECT_FALSE(store.HasKey("p.2.best"));
  EXPECT_TRUE(store.dirty());
  // The removal beats the KeepHighest rule: the 900 saved meanwhile by the other copy is not
  // merged back in.
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadRaw(file_), "quibzy-store 1\np.3.best=6\nsound=1\n");
  // Setting a key again cancels its pending removal, so the file ends with sound=0 and not without
  // the key.
  store.Remove("sound");
  store.SetInt("sound", 0);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadRaw(file_), "quibzy-store 1\np.3.best=6\nsound=0\n");
}

TEST_F(KeyValueStoreTest, OnlyTheCopyHoldingTheFolderLockSaves) {
  // Held by pointer so that the test can close this copy midway and release its lock.
  auto first = std::make_unique<KeyValueStore>(file_, log_);
  first->LockFolder();
  ASSERT_TRUE(first->holdsLock());
  first->SetInt("best", 28000);
  ASSERT_TRUE(first->Save());

  KeyValueStore second(file_, log_);
  second.KeepHighest("best");
  // Both stores live in one process, so the lock has to tell two holders apart even there.
  second.LockFolder();
  EXPECT_FALSE(second.holdsLock());
  EXPECT_FALSE(second.notSaving().empty());
  second.SetInt("best", 10);
  second.SetInt("sound", 0);
  EXPECT_FALSE(second.Save());
  EXPECT_FALSE(second.Save());
  const std::vector<LogLine> lines = log_.CapturedLines();
  ASSERT_EQ(lines.size(), 1u) << "one warning for the run";
  EXPECT_NE(lines[0].text.find("another Quibzy is running"), std::string::npos) << lines[0].text;
  EXPECT_EQ(ReadRaw(file_), "quibzy-store 1\nbest=28000\n");

  first.reset();  // the first copy closes: its lock goes with it
  // The save tries for the lock again, gets it, and merges with what the first copy left: best
  // stays at 28000 against 10, and sound is added.
  EXPECT_TRUE(second.Save());
  EXPECT_TRUE(second.holdsLock());
  EXPECT_TRUE(second.notSaving().empty());
  EXPECT_EQ(ReadRaw(file_), "quibzy-store 1\nbest=28000\nsound=0\n");
}

TEST_F(KeyValueStoreTest, WithoutAPathNothingIsReadOrSaved) {
  // An empty path makes a store that lives in memory only. Values work as usual, and the refused
  // save is told through notSaving, not through the log.
  KeyValueStore store({}, log_);
  store.SetInt("best", 5);
  EXPECT_EQ(store.GetInt("best"), 5);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.notSaving().empty());
  EXPECT_TRUE(log_.CapturedLines().empty());
}

TEST_F(KeyValueStoreTest, FailedSaveKeepsOldFileAndValuesInMemory) {
  const fs::path game = folder_.path() / "game";
  const fs::path moved = folder_.path() / "moved";
  fs::create_directory(game);
  WriteRaw(game / "settings.txt", "quibzy-store 1\nbest=10\n");
  KeyValueStore store(game / "settings.txt", log_);
  store.SetInt("best", 20);

  // Move the folder away and leave a plain file in its place, so the save cannot succeed.
  fs::rename(game, moved);
  WriteRaw(game, "not a folder");
  EXPECT_FALSE(store.Save());

  const std::vector<LogLine> lines = log_.CapturedLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::kWarning);
  EXPECT_EQ(lines[0].text.rfind("store: ", 0), 0u) << lines[0].text;
  EXPECT_EQ(ReadRaw(moved / "settings.txt"), "quibzy-store 1\nbest=10\n");
  EXPECT_EQ(Names(moved), std::set<std::string>{"settings.txt"});
  EXPECT_EQ(store.GetInt("best"), 20);
  // A failed save leaves the change pending, so a later save can still write it.
  EXPECT_TRUE(store.dirty());

  // The plain file has to go first, because a folder cannot be renamed onto a regular file.
  fs::remove(game);
  fs::rename(moved, game);
  // This kind of failure does not stop saving for the rest of the run: once the folder is back,
  // the same store writes the 20 it kept.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(ReadRaw(game / "settings.txt"), "quibzy-store 1\nbest=20\n");
}

}  // namespace
}  // namespace engine
