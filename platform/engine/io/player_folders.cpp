// Where the player's files live: saved data and a cache that may be thrown away.
#include "platform/engine/io/player_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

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

struct Choice {
  std::filesystem::path folder;
  bool in_temporary = false;
};

Choice Choose(const EnvLookup& env, std::string_view xdg_variable,
              const std::filesystem::path& below_home,
              const std::filesystem::path& below_temporary) {
  if (const auto xdg = AbsoluteVariable(env, xdg_variable))
    return {*xdg / kGameFolder};
  if (const auto home = AbsoluteVariable(env, "HOME"))
    return {*home / below_home / kGameFolder};
  // Per user: the temporary folder is shared, and another user's folder there is theirs.
  std::filesystem::path fallback =
      TemporaryFolder() / (std::string(kGameFolder) + "-" + std::to_string(::geteuid()));
  if (!below_temporary.empty())
    fallback /= below_temporary;
  return {fallback, true};
}

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

// Like mkdir -p, but the folders it makes are owner-only.
std::optional<std::string> MakeFolders(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error))
    return std::nullopt;
  const std::filesystem::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder) {
    if (auto failure = MakeFolders(parent))
      return failure;
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return ErrnoText(errno);
  if (!std::filesystem::is_directory(folder, error))
    return ErrnoText(ENOTDIR);
  return std::nullopt;
}

// Checks a folder the run is about to trust. `shared` folders (in the temporary folder) must
// be this user's own and closed to everyone else; the player's own folders are only closed.
std::optional<std::string> CheckFolder(const std::filesystem::path& folder, bool shared) {
  // The player may link their own folders elsewhere; in the shared folder a link is refused.
  struct stat info {};
  if ((shared ? ::lstat(folder.c_str(), &info) : ::stat(folder.c_str(), &info)) != 0)
    return ErrnoText(errno);
  if (S_ISLNK(info.st_mode))
    return std::string("it is a symbolic link");
  if (!S_ISDIR(info.st_mode))
    return ErrnoText(ENOTDIR);
  const mode_t open_bits = info.st_mode & 077;
  if (shared && info.st_uid != ::geteuid())
    return "it belongs to another user (uid " + std::to_string(info.st_uid) + ")";
  if (open_bits == 0)
    return std::nullopt;
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
  if (shared)
    return "other users may open it (mode " + std::string(mode) + ")";
  // Ours to close; a folder that cannot be changed (a read-only disk) is left as it is.
  if (info.st_uid == ::geteuid())
    ::chmod(folder.c_str(), info.st_mode & 0700);
  return std::nullopt;
}

// `top` is the highest level the game owns: the folder itself, or in the temporary folder this
// user's folder there, which is checked before anything is made inside it.
std::optional<std::string> CreateFolder(std::filesystem::path& folder, bool in_temporary,
                                        const std::filesystem::path& top, std::string_view what) {
  if (folder.empty())
    return "folders: no folder given";
  std::optional<std::string> failure;
  if (!in_temporary) {
    failure = MakeFolders(folder);
    if (!failure)
      failure = CheckFolder(folder, false);
    if (failure)
      return "folders: cannot use '" + folder.string() + "' for the " + std::string(what) + ": " +
             *failure;
    return std::nullopt;
  }
  std::filesystem::path level = top;
  failure = MakeFolders(top);
  while (!failure) {
    failure = CheckFolder(level, true);
    if (failure || level == folder)
      break;
    level /= folder.lexically_relative(level).begin()->string();
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
      failure = ErrnoText(errno);
  }
  if (!failure)
    return std::nullopt;
  folder.clear();
  return "folders: cannot use '" + level.string() + "' for the " + std::string(what) + ": " +
         *failure + "; playing without " + (what == "data" ? "saving anything" : "a cache");
}

}  // namespace

PlayerFolders ResolvePlayerFolders(const std::optional<std::filesystem::path>& override_dir,
                                   const EnvLookup& env) {
  if (override_dir && !override_dir->empty()) {
    return {*override_dir, *override_dir / "cache"};
  }
  Choice data = Choose(env, "XDG_DATA_HOME", ".local/share", "");
  Choice cache = Choose(env, "XDG_CACHE_HOME", ".cache", "cache");
  return {std::move(data.folder), std::move(cache.folder), data.in_temporary, cache.in_temporary};
}

EnvLookup ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr)
      return std::nullopt;
    return std::string(value);
  };
}

std::optional<std::string> CreatePlayerFolders(PlayerFolders& folders) {
  std::optional<std::string> data_error =
      CreateFolder(folders.data, folders.dataInTemporary, folders.data, "data");
  // A refused data folder does not stop the cache; a data folder that cannot be made does.
  if (data_error && !folders.data.empty())
    return data_error;
  const std::filesystem::path cache_top =
      folders.cacheInTemporary ? folders.cache.parent_path() : folders.cache;
  std::optional<std::string> cache_error =
      CreateFolder(folders.cache, folders.cacheInTemporary, cache_top, "cache");
  if (data_error && cache_error)
    return *data_error + "; " + cache_error->substr(cache_error->find(' ') + 1);
  return data_error ? data_error : cache_error;
}

}  // namespace engine
