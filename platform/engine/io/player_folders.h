// Where the player's files live: saved data and a cache that may be thrown away.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PlayerFolders {
  std::filesystem::path data;
  std::filesystem::path cache;
  // Chosen in the system temporary folder, which other users share: only trusted when this
  // user owns it and nobody else may open it.
  bool dataInTemporary = false;
  bool cacheInTemporary = false;

  friend bool operator==(const PlayerFolders&, const PlayerFolders&) = default;
};

// Returns the value of an environment variable, or nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// With an override (a non-empty path): data = override, cache = override / "cache".
// Otherwise each folder is chosen on its own: data = $XDG_DATA_HOME/quibzy, else
// $HOME/.local/share/quibzy; cache = $XDG_CACHE_HOME/quibzy, else $HOME/.cache/quibzy. Only
// absolute values of these variables count. A folder with neither falls back to a folder of
// this user's in the system temporary folder: <tmp>/quibzy-<uid> for data,
// <tmp>/quibzy-<uid>/cache for the cache.
PlayerFolders ResolvePlayerFolders(const std::optional<std::filesystem::path>& override_dir,
                                   const EnvLookup& env);

EnvLookup ProcessEnvironment();  // reads the real environment (std::getenv)

// Creates both folders (and their missing parents) owner-only (0700) and takes group and
// others' access away from existing ones this user owns; returns the error text on failure.
// A folder in the temporary folder that is a symbolic link, belongs to another user or is open
// to group or others is refused: it is cleared in `folders`, so the run reads and keeps nothing
// there, and the error says why.
std::optional<std::string> CreatePlayerFolders(PlayerFolders& folders);

}  // namespace engine
