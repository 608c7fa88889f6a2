// Tests for choosing and creating the player's data and cache folders.
#include "platform/engine/player_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

EnvLookup FakeEnvironment(std::map<std::string, std::string, std::less<>> variables) {
  return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
    const auto it = variables.find(name);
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

TEST_P(ResolvePlayerFoldersTest, PicksFolders) {
  const ResolveCase& c = GetParam();
  const PlayerFolders folders = ResolvePlayerFolders(c.override_dir, FakeEnvironment(c.env));
  EXPECT_EQ(folders.data, c.expected.data);
  EXPECT_EQ(folders.cache, c.expected.cache);
}

fs::path Temporary() {
  return fs::temp_directory_path();
}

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
                    {Temporary() / "quibzy", Temporary() / "quibzy" / "cache"}},
        ResolveCase{"relative_home_ignored",
                    std::nullopt,
                    {{"HOME", "kid"}},
                    {Temporary() / "quibzy", Temporary() / "quibzy" / "cache"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResolvePlayerFoldersFallbackTest, EmptyLookupActsLikeNoVariables) {
  const PlayerFolders folders = ResolvePlayerFolders(std::nullopt, EnvLookup{});
  EXPECT_EQ(folders.data, Temporary() / "quibzy");
}

TEST(ProcessEnvironmentTest, ReadsTheRealEnvironment) {
  const EnvLookup env = ProcessEnvironment();
  ASSERT_EQ(::setenv("QUIBZY_FOLDERS_TEST_PROBE", "/some/where", 1), 0);
  EXPECT_EQ(env("QUIBZY_FOLDERS_TEST_PROBE"), "/some/where");
  ASSERT_EQ(::unsetenv("QUIBZY_FOLDERS_TEST_PROBE"), 0);
  EXPECT_EQ(env("QUIBZY_FOLDERS_TEST_PROBE"), std::nullopt);
}

class CreatePlayerFoldersTest : public ::testing::Test {
 protected:
  CreatePlayerFoldersTest() {
    std::string pattern = (fs::temp_directory_path() / "quibzy-folders-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw fs::filesystem_error("mkdtemp", pattern, {});
    root_ = pattern;
  }
  ~CreatePlayerFoldersTest() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_;
};

TEST_F(CreatePlayerFoldersTest, CreatesNestedFoldersAndAcceptsExistingOnes) {
  const PlayerFolders folders = ResolvePlayerFolders(root_ / "a" / "b", EnvLookup{});
  EXPECT_EQ(CreatePlayerFolders(folders), std::nullopt);
  EXPECT_TRUE(fs::is_directory(folders.data));
  EXPECT_TRUE(fs::is_directory(folders.cache));
  EXPECT_EQ(CreatePlayerFolders(folders), std::nullopt);
}

TEST_F(CreatePlayerFoldersTest, ReportsFoldersThatCannotBeCreated) {
  std::ofstream(root_ / "file") << "in the way";
  const PlayerFolders cases[] = {
      {root_ / "file" / "data", root_ / "cache"},  // parent is a file
      {root_ / "data", root_ / "file"},            // the folder itself is a file
      {root_ / "data", fs::path()},
  };
  for (const PlayerFolders& folders : cases) {
    const std::optional<std::string> error = CreatePlayerFolders(folders);
    ASSERT_TRUE(error.has_value()) << folders.data << " " << folders.cache;
    EXPECT_EQ(error->rfind("folders: ", 0), 0u) << *error;
  }
}

}  // namespace
}  // namespace engine
