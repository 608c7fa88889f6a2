// The assets folder: from the environment, the build tree or the install layout.
#include "app/asset_folder.h"

#include <cstdlib>
#include <vector>

namespace app {

namespace {

// Works out where the pictures, sounds and translations are, from the environment and the
// program's own path. In both searches a non-empty environment variable takes the place of the
// folders near the program. The assets search accepts only a folder with the manifest in it and
// otherwise returns a message, while the locale search has no failure result and may return a path
// it has not tested.
bool HoldsAssets(const std::filesystem::path& folder) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(folder / "art" / "manifest.json", ignored);
}

}  // namespace

std::variant<std::filesystem::path, std::string> FindAssetsFolder(
    const std::filesystem::path& program) {
  std::vector<std::filesystem::path> candidates;
  const char* env = std::getenv("QUIBZY_ASSETS");
  if (env != nullptr && *env != '\0') {
    candidates.emplace_back(env);
  } else {
    // Symbolic links are resolved first, so a program started through a link searches beside the
    // real file.
    std::error_code ignored;
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(program, ignored).parent_path();
    candidates.push_back(folder / "assets");
    // QUIBZY_ASSETS_FROM_PROGRAM is relative, so the install can be moved as a whole.
    candidates.push_back((folder / QUIBZY_ASSETS_FROM_PROGRAM).lexically_normal());
  }
  for (const std::filesystem::path& candidate : candidates) {
    if (HoldsAssets(candidate))
      return candidate;
  }
  std::string message = "cannot find the game's pictures and sounds: no art/manifest.json in ";
  // Joins the places as a phrase: two give "a or b", three would give "a, b or c".
  for (std::size_t i = 0; i < candidates.size(); ++i)
    message += (i == 0 ? "" : i + 1 == candidates.size() ? " or " : ", ") + candidates[i].string();
  if (env != nullptr && *env != '\0')
    message += " (named by QUIBZY_ASSETS)";
  // A std::string picks the variant's message alternative, so callers tell failure by the type
  // held.
  return message;
}

std::filesystem::path FindLocaleFolder(const std::filesystem::path& program) {
  if (const char* env = std::getenv("QUIBZY_LOCALE"); env != nullptr && *env != '\0')
    return env;
  std::error_code ignored;
  const std::filesystem::path folder =
      std::filesystem::weakly_canonical(program, ignored).parent_path();
  const std::filesystem::path beside = folder / "locale";
  if (std::filesystem::is_directory(beside, ignored))
    return beside;
  // QUIBZY_LOCALE_FROM_PROGRAM is relative, like the assets' path.
  return (folder / QUIBZY_LOCALE_FROM_PROGRAM).lexically_normal();
}

}  // namespace app
