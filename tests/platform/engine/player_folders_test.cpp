// Tests for choosing and creating the player's data and cache folders.
#include "platform/engine/io/player_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks how the player's folders are chosen and how they are then made on disk. The choice is
// tested by feeding ResolvePlayerFolders a lookup backed by a map, so the cases do not depend on
// the HOME of the machine running them. Creation is tested on real folders below a scratch
// directory that each test gets for itself, and the results are read back as permission bits.
// CreatePlayerFolders may rewrite the folders it is handed, so the tests keep them in a variable
// and look at it again after the call.
EnvLookup FakeEnvironment(std::map<std::string, std::string, std::less<>> variables) {
  // The map is moved into the closure, so the lookup owns its variables and stays usable after the
  // caller's copy is gone.
  return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
    // The transparent std::less<> comparator lets find() take the string_view directly, without
    // building a std::string key.
    const auto it = variables.find(name);
    // Only a missing name gives nullopt. A variable set to "" comes back as an empty string, which
    // lets a case tell unset from empty.
    if (it == variables.end())
      return std::nullopt;
    return it->second;
  };
}

struct ResolveCase {
  const char* name;
  std::optional<fs::path> override_dir;
  std::map<std::string, std::string, std::less<>> env;
  PlayerFolders expected;
};

class ResolvePlayerFoldersTest : public ::testing::TestWithParam<ResolveCase> {};

// Each row fixes one rule of precedence: override first, then the XDG variable, then HOME, then
// the temporary folder.
TEST_P(ResolvePlayerFoldersTest, PicksFolders) {
  const ResolveCase& c = GetParam();
  const PlayerFolders folders = ResolvePlayerFolders(c.override_dir, FakeEnvironment(c.env));
  EXPECT_EQ(folders, c.expected);
}

// The fallback is per user: another user's folder of the same name is theirs.
fs::path UserTemporary() {
  // With effective uid 1000 and /tmp as the temporary folder this gives /tmp/quibzy-1000.
  return fs::temp_directory_path() / ("quibzy-" + std::to_string(::geteuid()));
}

// An override is used as it stands with "cache" inside it, while an XDG folder gets "quibzy"
// appended: "/xdg/cache/" becomes "/xdg/cache/quibzy". Data and cache are decided separately, so
// one may come from XDG and the other from HOME. Relative values count as unset, for HOME as well
// as for XDG.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolvePlayerFoldersTest,
    ::testing::Values(
        ResolveCase{"override_wins",
                    fs::path("/games/quibzy-data"),
                    {{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "/xdg/data"}},
                    {"/games/quibzy-data", "/games/quibzy-data/cache"}},
        ResolveCase{"empty_override_is_none",
                    fs::path(),
                    {{"HOME", "/home/kid"}},
                    {"/home/kid/.local/share/quibzy", "/home/kid/.cache/quibzy"}},
        ResolveCase{"home_only",
                    std::nullopt,
                    {{"HOME", "/home/kid"}},
                    {"/home/kid/.local/share/quibzy", "/home/kid/.cache/quibzy"}},
        ResolveCase{"xdg_beats_home",
                    std::nullopt,
                    {{"HOME", "/home/kid"},
                     {"XDG_DATA_HOME", "/xdg/data"},
                     {"XDG_CACHE_HOME", "/xdg/cache/"}},
                    {"/xdg/data/quibzy", "/xdg/cache/quibzy"}},
        ResolveCase{"each_folder_falls_back_on_its_own",
                    std::nullopt,
                    {{"HOME", "/home/kid"}, {"XDG_CACHE_HOME", "/xdg/cache"}},
                    {"/home/kid/.local/share/quibzy", "/xdg/cache/quibzy"}},
        ResolveCase{"relative_and_empty_xdg_ignored",
                    std::nullopt,
                    {{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "xdg/data"}, {"XDG_CACHE_HOME", ""}},
                    {"/home/kid/.local/share/quibzy", "/home/kid/.cache/quibzy"}},
        ResolveCase{"xdg_without_home",
                    std::nullopt,
                    {{"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CACHE_HOME", "/xdg/cache"}},
                    {"/xdg/data/quibzy", "/xdg/cache/quibzy"}},
        ResolveCase{"nothing_set",
                    std::nullopt,
                    {},
                    {UserTemporary(), UserTemporary() / "cache", true, true}},
        ResolveCase{"relative_home_ignored",
                    std::nullopt,
                    {{"HOME", "kid"}},
                    {UserTemporary(), UserTemporary() / "cache", true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// The creation tests below pass EnvLookup{} along with an override, so a default-constructed
// lookup has to be accepted.
TEST(ResolvePlayerFoldersFallbackTest, EmptyLookupActsLikeNoVariables) {
  const PlayerFolders folders = ResolvePlayerFolders(std::nullopt, EnvLookup{});
  EXPECT_EQ(folders.data, UserTemporary());
  EXPECT_TRUE(folders.dataInTemporary);
}

TEST(ProcessEnvironmentTest, ReadsTheRealEnvironment) {
  // The lookup is taken before the variable is set, so the test passes only if each call reads the
  // environment afresh and not from a snapshot.
  const EnvLookup env = ProcessEnvironment();
  ASSERT_EQ(::setenv("QUIBZY_FOLDERS_TEST_PROBE", "/some/where", 1), 0);
  EXPECT_EQ(env("QUIBZY_FOLDERS_TEST_PROBE"), "/some/where");
  // Removing the probe tests the unset case and also leaves the process environment clean for
  // later tests.
  ASSERT_EQ(::unsetenv("QUIBZY_FOLDERS_TEST_PROBE"), 0);
  EXPECT_EQ(env("QUIBZY_FOLDERS_TEST_PROBE"), std::nullopt);
}

// Uses lstat so that a symbolic link is not followed. The mask drops the file type but keeps the
// setuid, setgid and sticky bits, so a stray special bit fails a comparison with 0700. A missing
// folder gives 0, which fails it too.
unsigned Mode(const fs::path& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class CreatePlayerFoldersTest : public ::testing::Test {
 protected:
  CreatePlayerFoldersTest() {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable string;
    // afterwards it holds the real path.
    std::string pattern = (fs::temp_directory_path() / "quibzy-folders-test-XXXXXX").string();
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor, so
    // a failure is thrown.
    if (::mkdtemp(pattern.data()) == nullptr)
      throw fs::filesystem_error("mkdtemp", pattern, {});
    root_ = pattern;
  }
  ~CreatePlayerFoldersTest() override {
    // The error_code overload reports failure without a filesystem exception; one that escaped a
    // destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_;
};

TEST_F(CreatePlayerFoldersTest, CreatesNestedFoldersAndAcceptsExistingOnes) {
  // Neither "a" nor "b" exists yet, so the call has to make data at a/b, cache at a/b/cache and
  // the parent "a".
  PlayerFolders folders = ResolvePlayerFolders(root_ / "a" / "b", EnvLookup{});
  EXPECT_EQ(CreatePlayerFolders(folders), std::nullopt);
  EXPECT_TRUE(fs::is_directory(folders.data));
  EXPECT_TRUE(fs::is_directory(folders.cache));
  EXPECT_EQ(CreatePlayerFolders(folders), std::nullopt);
  // The parent "a" is in the list because folders made on the way must be closed to others too,
  // not just the two that were asked for.
  for (const fs::path& made : {root_ / "a", folders.data, folders.cache})
    EXPECT_EQ(Mode(made), 0700) << made;
}

TEST_F(CreatePlayerFoldersTest, ReportsFoldersThatCannotBeCreated) {
  // The temporary stream is destroyed at the end of the statement, so the file is on disk before
  // any case runs.
  std::ofstream(root_ / "file") << "in the way";
  PlayerFolders cases[] = {
      {root_ / "file" / "data", root_ / "cache"},  // parent is a file
      {root_ / "data", root_ / "file"},            // the folder itself is a file
      {root_ / "data", fs::path()},
  };
  for (PlayerFolders& folders : cases) {
    const std::optional<std::string> error = CreatePlayerFolders(folders);
    ASSERT_TRUE(error.has_value()) << folders.data << " " << folders.cache;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error->rfind("folders: ", 0), 0u) << *error;
  }
}

TEST_F(CreatePlayerFoldersTest, ClosesThePlayersOwnFoldersToOthers) {
  fs::create_directories(root_ / "data" / "cache");
  // The mode is set in a separate call because the umask trims what create_directories asks for. A
  // folder of the player's own that is open to all is tightened, whereas the temporary fallback in
  // the same state is refused.
  fs::permissions(root_ / "data", fs::perms::all);
  fs::permissions(root_ / "data" / "cache", fs::perms::all);
  PlayerFolders folders = ResolvePlayerFolders(root_ / "data", EnvLookup{});
  EXPECT_EQ(CreatePlayerFolders(folders), std::nullopt);
  EXPECT_EQ(Mode(folders.data), 0700);
  EXPECT_EQ(Mode(folders.cache), 0700);
}

// The fallback folder in the shared temporary folder: someone may have made it first.
struct SharedCase {
  const char* name;
  std::function<bool(const fs::path& folder)> plant;  // false: the case cannot be set up here
  // Text that the refusal must contain; empty when the folder has to be accepted.
  const char* reason;
};

// WithParamInterface is used because the fixture already derives from ::testing::Test, and
// TestWithParam would bring in a second Test base.
class SharedFallbackTest : public CreatePlayerFoldersTest,
                           public ::testing::WithParamInterface<SharedCase> {};

TEST_P(SharedFallbackTest, IsRefusedUnlessItIsThisUsersAlone) {
  const SharedCase& c = GetParam();
  // Only the name resembles the real fallback. It lies inside the scratch directory, so the user's
  // actual temporary folder is not touched.
  const fs::path mine = root_ / "quibzy-1000";
  if (!c.plant(mine))
    GTEST_SKIP() << "needs root to give a folder to another user";
  // Built by hand with both flags set, which marks the paths as temporary; ResolvePlayerFolders
  // would pick the real temporary folder.
  PlayerFolders folders{mine, mine / "cache", true, true};
  const std::optional<std::string> error = CreatePlayerFolders(folders);
  if (*c.reason == '\0') {
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(folders.data, mine);
    EXPECT_EQ(Mode(mine), 0700);
    EXPECT_EQ(Mode(mine / "cache"), 0700);
    return;
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
  EXPECT_NE(error->find("without saving"), std::string::npos) << *error;
  EXPECT_TRUE(folders.data.empty()) << "nothing is read from or saved in a refused folder";
  EXPECT_TRUE(folders.cache.empty());
  // The lookup passes through a symbolic link at "mine", so in that case it also shows that
  // nothing was made in the link's target.
  std::error_code ignored;
  EXPECT_FALSE(fs::exists(mine / "cache", ignored)) << "nothing is made inside a refused folder";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedFallbackTest,
    ::testing::Values(SharedCase{"fresh", [](const fs::path&) { return true; }, ""},
                      SharedCase{"open_to_others",
                                 [](const fs::path& f) {
                                   fs::create_directory(f);
                                   // Set explicitly because the umask would trim the mode at
                                   // creation, and the expected message names 0777.
                                   fs::permissions(f, fs::perms::all);
                                   return true;
                                 },
                                 "other users may open it (mode 0777)"},
                      SharedCase{"symbolic_link",
                                 [](const fs::path& f) {
                                   fs::create_directory(f.parent_path() / "elsewhere");
                                   // The target is this user's own and has mode 0700, so the link
                                   // itself is the only ground for refusal.
                                   fs::permissions(f.parent_path() / "elsewhere",
                                                   fs::perms::owner_all);
                                   fs::create_directory_symlink(f.parent_path() / "elsewhere", f);
                                   return true;
                                 },
                                 "symbolic link"},
                      SharedCase{"another_users",
                                 [](const fs::path& f) {
                                   fs::create_directory(f);
                                   fs::permissions(f, fs::perms::owner_all);
                                   // Only root can give a folder away, so chown is tried only
                                   // then. A false result makes the test skip itself.
                                   return ::geteuid() == 0 && ::chown(f.c_str(), 65534, 65534) == 0;
                                 },
                                 "belongs to another user (uid 65534)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
