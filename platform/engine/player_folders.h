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

  friend bool operator==(const PlayerFolders&, const PlayerFolders&) = default;
};

// Returns the value of an environment variable, or nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// With an override (a non-empty path): data = override, cache = override / "cache".
// Otherwise each folder is chosen on its own: data = $XDG_DATA_HOME/quibzy, else
// $HOME/.local/share/quibzy; cache = $XDG_CACHE_HOME/quibzy, else $HOME/.cache/quibzy. Only
// absolute values of these variables count. A folder with neither falls back to the system
// temporary folder: <tmp>/quibzy for data, <tmp>/quibzy/cache for the cache.
PlayerFolders ResolvePlayerFolders(const std::optional<std::filesystem::path>& override_dir,
                                   const EnvLookup& env);

EnvLookup ProcessEnvironment();  // reads the real environment (std::getenv)

// Creates both folders (and their parents); returns the error text on failure.
std::optional<std::string> CreatePlayerFolders(const PlayerFolders& folders);

}  // namespace engine
