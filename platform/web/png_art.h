// Loads the sprites the native build exported as PNG files (sprites.json and one PNG each), for
// builds that cannot rasterise SVG. Each sprite is decoded when its pixels are first read.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/media/sprite.h"
#include "platform/engine/media/sprite_atlas.h"

namespace engine {
class Log;
}

namespace web {

struct PngArt {
  engine::SpriteAtlas ants;
  std::vector<engine::SpriteRef> loose;  // in the index's order
};

// Whatever cannot be read gets one "art: " warning and is left out; `log` must outlive the
// sprites (a picture that fails to decode later warns there and stays transparent).
PngArt LoadPngArt(const std::filesystem::path& folder, engine::Log& log);

}  // namespace web
