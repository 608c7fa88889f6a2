// Asset loading: art through the SVG pipeline, sounds through the synthesiser, both in parallel.
#include "app/asset_library.h"

#include "app/sound_library.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>

#include "platform/engine/atomic_file.h"
#include "platform/engine/log.h"
#include "platform/sdl/art_loader.h"

namespace app {

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::filesystem::path FindAssetsFolder(const std::filesystem::path& program) {
  if (const char* env = std::getenv("QUIBZY_ASSETS"); env != nullptr && *env != '\0')
    return env;
  // Installed: next to the program, or under its prefix; in the build tree: the sources'.
  std::error_code ignored;
  const std::filesystem::path folder =
      std::filesystem::weakly_canonical(program, ignored).parent_path();
  for (const std::filesystem::path& candidate :
       {folder / "assets", folder / ".." / "share" / "quibzy" / "assets"}) {
    if (std::filesystem::exists(candidate / "art" / "manifest.json"))
      return candidate;
  }
#ifdef QUIBZY_SOURCE_ASSETS
  return QUIBZY_SOURCE_ASSETS;
#else
  return folder / ".." / "share" / "quibzy" / "assets";
#endif
}

LoadedAssets LoadAssets(const std::filesystem::path& folder, float pixels_per_unit,
                        engine::Log& log, const std::filesystem::path& sound_cache,
                        const std::filesystem::path& checked_art) {
  LoadedAssets out;
  // The sounds render while the art rasterises: the two share nothing.
  auto sounds = std::async(std::launch::async, [&folder, &log, &sound_cache] {
    const auto start = std::chrono::steady_clock::now();
    std::vector<engine::AudioClipRef> clips = LoadSounds(folder / "sound", sound_cache, log);
    return std::make_pair(std::move(clips), SecondsSince(start));
  });
  const auto start = std::chrono::steady_clock::now();
  sdl::LoadedArt art =
      sdl::LoadArt(folder / "art" / "manifest.json", pixels_per_unit, log, 0, checked_art);
  out.artSeconds = SecondsSince(start);
  out.scene.antAtlas = std::make_shared<engine::SpriteAtlas>(std::move(art.ants));
  out.scene.looseSprites = std::move(art.loose);
  out.drawings = std::move(art.drawings);
  auto [clips, seconds] = sounds.get();
  out.scene.clips = std::move(clips);
  out.soundSeconds = seconds;
  return out;
}

}  // namespace app
