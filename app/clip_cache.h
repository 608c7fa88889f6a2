// Rendered sound clips kept in the player's cache folder, keyed by a hash of their score and the
// synthesiser's version, so later starts read them back instead of synthesising every sound
// again, and an upgraded synthesiser renders its sounds anew.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/engine/media/audio_clip.h"

namespace app {

class ClipCache {
 public:
  // An empty folder turns the cache off.
  explicit ClipCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The clip rendered from exactly this score before, or none (also for a damaged file).
  std::optional<engine::AudioClip> Find(std::string_view name, std::string_view score) const;
  // Keeps the clip for next time; a failure only costs the next start its speed.
  void Store(std::string_view name, std::string_view score, const engine::AudioClip& clip) const;

 private:
  std::optional<std::filesystem::path> FileFor(std::string_view name, std::string_view score) const;
  std::filesystem::path folder_;
};

}  // namespace app
