// Finds the assets folder and loads the whole art and sound set into what a scene is built with.
#pragma once

#include <filesystem>

#include "game/scene/scene_assets.h"
#include "platform/sdl/art_loader.h"

namespace engine {
class Log;
}

namespace app {

// $QUIBZY_ASSETS when set, else the source tree's assets (a developer build), else the folder
// installed beside the program.
std::filesystem::path FindAssetsFolder(const std::filesystem::path& program);

// The folder of the compiled catalogues (<folder>/<code>/LC_MESSAGES/quibzy.mo): $QUIBZY_LOCALE
// when set, else the one beside the program (a build tree), else the installed one under its
// prefix (share/locale), else the build tree's. May name a folder that does not exist: then
// the game speaks the sources' language.
std::filesystem::path FindLocaleFolder(const std::filesystem::path& program);

struct LoadedAssets {
  SceneAssets scene;
  std::vector<sdl::SpriteDrawing> drawings;  // every sprite's drawing, to redraw it at a new size
  double artSeconds = 0.0;
  double soundSeconds = 0.0;
};

// Rasterises the art at `pixels_per_unit` and renders every score under sound/, keeping the
// rendered clips in `sound_cache` (when given) for the next start. With `checked_art` (a file
// in the cache folder), drawings that an earlier start found good are rasterised when first
// drawn instead of now. Whatever fails to load is left out with a warning line.
LoadedAssets LoadAssets(const std::filesystem::path& folder, float pixels_per_unit,
                        engine::Log& log, const std::filesystem::path& sound_cache = {},
                        const std::filesystem::path& checked_art = {});

}  // namespace app
