// Loads every sprite the art manifest lists into the ant atlas and the loose list.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/media/sprite.h"
#include "platform/engine/media/sprite_atlas.h"

namespace sdl {

// A loaded sprite with the drawing it was rasterised from, to draw it again at another size.
struct SpriteDrawing {
  engine::SpriteRef sprite;
  std::shared_ptr<const std::string> svg;  // the manifest entry's filled template
  std::string what;                        // "name: file", for warnings
};

struct LoadedArt {
  engine::SpriteAtlas ants;
  std::vector<engine::SpriteRef> loose;  // in manifest order
  double rasterSeconds = 0;              // wall time spent rasterising at load
  int spriteCount = 0;                   // sprites loaded into either store
  int deferredCount = 0;                 // of those, rasterised when first drawn
  std::vector<SpriteDrawing> drawings;   // every sprite loaded, in manifest order
};

// Reads the manifest, fills each entry's template, rasterises every sprite at its native
// size × pixels_per_unit (rounded, at least 1×1) on `threads` threads (0: one per core) and
// sorts them into the two stores. Each sprite has a texture of its own. Whatever cannot be
// loaded gets one "art: " warning naming it and why, and is left out; the rest still load.
// With a `checked_list` file (see CheckedDrawings), drawings that rasterised well in an earlier
// start are not rasterised now but when their pixels are first read (the log must outlive
// that), and the list learns the drawings rasterised now. The drawings of a `shipped_list`
// (made by the build for the shipped art) count as checked as well.
LoadedArt LoadArt(const std::filesystem::path& manifest_file, float pixels_per_unit,
                  engine::Log& log, int threads = 0, const std::filesystem::path& checked_list = {},
                  const std::filesystem::path& shipped_list = {});

// The sprite's drawing at `pixels_per_unit`, rasterised when its pixels are first read; none
// when that size is beyond what the rasteriser makes. A failure then leaves
// the picture transparent with a warning (`log` must outlive the texture).
std::shared_ptr<const engine::Texture> RedrawSprite(const SpriteDrawing& drawing,
                                                    float pixels_per_unit, engine::Log& log);

// The loose sprite of that exact name, or none.
engine::SpriteRef FindLoose(const LoadedArt& art, std::string_view name);

}  // namespace sdl
