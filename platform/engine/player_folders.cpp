// Where the player's files live: saved data and a cache that may be thrown away.
#include "platform/engine/player_folders.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

// Turns an optional override or environment values into the data and cache paths, and creates
// those folders as a separate step. Resolving tries the XDG variable, then the home folder, then
// the temporary folder, and creates nothing, so an unusable choice shows up only as the error text
// from creation. The environment is reached through the lookup passed in, and an empty lookup
// counts as no variables set.
constexpr std::string_view kGameFolder = "quibzy";

// Relative values are ignored: they would scatter player files around whatever folder the
// game happened to be started from.
std::optional<std::filesystem::path> AbsoluteVariable(const EnvLookup& env, std::string_view name) {
  if (!env)
    return std::nullopt;
  const std::optional<std::string> value = env(name);
  if (!value || value->empty())
    return std::nullopt;
  std::filesystem::path path(*value);
  if (!path.is_absolute())
    return std::nullopt;
  return path;
}

std::filesystem::path TemporaryFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error || folder.empty())
    return "/tmp";
  return folder;
}

// A relative XDG value counts as unset, so the search goes on: XDG_CACHE_HOME=cache with
// HOME=/home/u gives /home/u/.cache/quibzy.
std::filesystem::path Choose(const EnvLookup& env, std::string_view xdg_variable,
                             const std::filesystem::path& below_home,
                             const std::filesystem::path& below_temporary) {
  if (const auto xdg = AbsoluteVariable(env, xdg_variable))
    return *xdg / kGameFolder;
  if (const auto home = AbsoluteVariable(env, "HOME"))
    return *home / below_home / kGameFolder;
  std::filesystem::path fallback = TemporaryFolder() / kGameFolder;
  // Appending an empty path would leave a trailing separator, and "/tmp/quibzy/" does not compare
  // equal to "/tmp/quibzy".
  if (!below_temporary.empty())
    fallback /= below_temporary;
  return fallback;
}

std::optional<std::string> CreateFolder(const std::filesystem::path& folder) {
  if (folder.empty())
    return "folders: no folder given";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Creation may report no error when something other than a folder already has this name, so the
  // result is checked as well.
  if (!error && !std::filesystem::is_directory(folder, error)) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (!error)
    return std::nullopt;
  return "folders: cannot create '" + folder.string() + "': " + error.message();
}

}  // namespace

PlayerFolders ResolvePlayerFolders(const std::optional<std::filesystem::path>& override_dir,
                                   const EnvLookup& env) {
  if (override_dir && !override_dir->empty()) {
    return {*override_dir, *override_dir / "cache"};
  }
  return {Choose(env, "XDG_DATA_HOME", ".local/share", ""),
          Choose(env, "XDG_CACHE_HOME", ".cache", "cache")};
}

EnvLookup ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // The view need not end in a null character, which getenv requires, hence the temporary
    // string.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr)
      return std::nullopt;
    return std::string(value);
  };
}

std::optional<std::string> CreatePlayerFolders(const PlayerFolders& folders) {
  // The first failure ends the work: without a data folder the cache folder is not attempted.
  if (auto error = CreateFolder(folders.data))
    return error;
  return CreateFolder(folders.cache);
}

}  // namespace engine
