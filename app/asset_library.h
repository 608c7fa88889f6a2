// Finds the assets folder and loads the whole art and sound set into what a scene is built with.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/sound_maker.h"
#include "game/scene/scene_assets.h"
#include "platform/sdl/art_loader.h"

namespace engine {
class Log;
}

namespace app {

struct LoadedAssets {
  SceneAssets scene;
  std::vector<sdl::SpriteDrawing> drawings;  // every sprite's drawing, to redraw it at a new size
  // Still making the scene's clips; they must not be played after it is gone.
  std::unique_ptr<SoundMaker> sounds;
  double artSeconds = 0.0;
  double soundSeconds = 0.0;  // reading and laying out the scores; the clips come later
};

// Rasterises the art at `pixels_per_unit` and starts making every score under sound/ (see
// SoundMaker), keeping the rendered clips in `sound_cache` (when given) for the next start.
// With `checked_art` (a file in the cache folder), drawings that an earlier start or the
// build (the list shipped with the art) found good are rasterised when first drawn instead
// of now. Whatever fails to load is left out with a warning line.
LoadedAssets LoadAssets(const std::filesystem::path& folder, float pixels_per_unit,
                        engine::Log& log, const std::filesystem::path& sound_cache = {},
                        const std::filesystem::path& checked_art = {});

// Why a loaded set cannot make a game (not one picture, or not one sound, could be loaded from
// `folder`), or nothing when it can. Single damaged files only give warnings while loading.
std::optional<std::string> UnusableAssets(const LoadedAssets& assets,
                                          const std::filesystem::path& folder);

}  // namespace app
