// Finds the folder that holds the game's art, sound and settings.
#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace app {

// Looks, in turn, in $QUIBZY_ASSETS when it is set (and nowhere else then); beside the program,
// where a build tree links the sources' assets; and at the installed place, a path from the
// program's folder fixed when the build was configured. A folder counts when it holds
// art/manifest.json. When none does, the result is a message naming every place looked at.
std::variant<std::filesystem::path, std::string> FindAssetsFolder(
    const std::filesystem::path& program);

// The folder of the compiled catalogues (<folder>/<code>/LC_MESSAGES/quibzy.mo): $QUIBZY_LOCALE
// when set, else `locale` beside the program (a build tree), else the installed place (LOCALEDIR,
// by a path from the program's folder). May name a folder without catalogues: then the game
// speaks the sources' language.
std::filesystem::path FindLocaleFolder(const std::filesystem::path& program);

}  // namespace app
