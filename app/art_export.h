// Writes every sprite as a PNG file with an index, for builds that cannot rasterise SVG (the
// browser build loads these instead of the drawings).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/scene/scene_assets.h"

namespace engine {
class ImageEncoder;
}

namespace app {

// Writes `folder`/sprites.json and one PNG per sprite (ants-N.png, loose-N.png). The index
// lists, in order, each sprite's name, store ("ants" or "loose"), native size in canvas units
// and file. Returns the reason on failure.
std::optional<std::string> ExportArt(const SceneAssets& assets, const engine::ImageEncoder& encoder,
                                     const std::filesystem::path& folder);

}  // namespace app
