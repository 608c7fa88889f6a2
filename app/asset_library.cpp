// Asset loading: art through the SVG pipeline, sounds through the synthesiser in the background.
#include "app/asset_library.h"

#include "app/clip_cache.h"

#include <chrono>

#include "platform/engine/core/log.h"
#include "platform/sdl/art_loader.h"

namespace app {

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The drawings the build checked, installed beside the art; a build tree keeps its own list
// beside its link to the sources' assets. Keys are hashes of the drawings, so a list that does
// not match the art only leaves the changed drawings to be checked.
std::filesystem::path ShippedArtList(const std::filesystem::path& folder) {
  const std::filesystem::path installed = folder / "art" / "checked-drawings";
  std::error_code ignored;
  if (std::filesystem::exists(installed, ignored))
    return installed;
  return (folder / ".." / "checked-drawings").lexically_normal();
}

}  // namespace

LoadedAssets LoadAssets(const std::filesystem::path& folder, float pixels_per_unit,
                        engine::Log& log, const std::filesystem::path& sound_cache,
                        const std::filesystem::path& checked_art) {
  LoadedAssets out;
  // The clips are made on idle threads from here on, while the art loads and the game runs.
  auto start = std::chrono::steady_clock::now();
  out.sounds = std::make_unique<SoundMaker>(folder / "sound", ClipCache(sound_cache), log,
                                            kHomeScreenSounds);
  out.scene.clips = out.sounds->clips();
  out.soundSeconds = SecondsSince(start);
  start = std::chrono::steady_clock::now();
  sdl::LoadedArt art =
      sdl::LoadArt(folder / "art" / "manifest.json", pixels_per_unit, log, 0, checked_art,
                   checked_art.empty() ? std::filesystem::path() : ShippedArtList(folder));
  out.artSeconds = SecondsSince(start);
  out.scene.antAtlas = std::make_shared<engine::SpriteAtlas>(std::move(art.ants));
  out.scene.looseSprites = std::move(art.loose);
  out.drawings = std::move(art.drawings);
  return out;
}

std::optional<std::string> UnusableAssets(const LoadedAssets& assets,
                                          const std::filesystem::path& folder) {
  if (assets.scene.antAtlas->size() == 0 && assets.scene.looseSprites.empty())
    return "no picture could be loaded from " + (folder / "art" / "manifest.json").string();
  if (assets.scene.clips.empty())
    return "no sound could be loaded from " + (folder / "sound").string();
  return std::nullopt;
}

}  // namespace app
