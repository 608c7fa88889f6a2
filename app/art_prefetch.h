// Rasterises the art that waits to be first drawn on background threads of idle priority, so
// a new picture (the first ant of a kind, the next background) is ready before the game shows
// it and no frame stalls on the rasteriser. The game's own thread always goes first.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "game/scene/scene_assets.h"

namespace app {

class ArtPrefetch {
 public:
  // Starts at once; `threads` 0 means one fewer than the cores (at least one).
  explicit ArtPrefetch(const SceneAssets& assets, int threads = 0);
  // The same for these textures, in this order.
  explicit ArtPrefetch(std::vector<std::shared_ptr<const engine::Texture>> textures,
                       int threads = 0);
  ArtPrefetch(const ArtPrefetch&) = delete;
  ArtPrefetch& operator=(const ArtPrefetch&) = delete;
  // Finishes the pictures being rasterised and leaves the rest to be drawn on demand.
  ~ArtPrefetch();

  // Blocks until every picture is rasterised.
  void Wait();

 private:
  void Work();
  void StartWorkers(int threads);

  std::vector<std::shared_ptr<const engine::Texture>> textures_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
};

}  // namespace app
