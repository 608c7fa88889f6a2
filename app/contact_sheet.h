// Draws every sprite of both stores in a grid with its name under it, for reviewing the art.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/scene/scene_assets.h"

namespace app {

// Writes the sheet as a PNG; returns the reason on failure.
std::optional<std::string> WriteContactSheet(const SceneAssets& assets,
                                             const std::filesystem::path& file);

}  // namespace app
