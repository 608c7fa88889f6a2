// Rasterises the art that waits to be first drawn on background threads of the lowest priority, so
// a new picture (the first ant of a kind, the next background) is ready before the game shows
// it and no frame stalls on the rasteriser. The game's own thread always goes first. The
// smaller pictures come first, and only so many bytes made ahead and not drawn yet are held at
// once (the renderer frees a picture's pixels once it holds its own copy): the rest wait for
// room, so a round does not keep every mode's pictures twice.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "game/scene/scene_assets.h"

namespace app {

class ArtPrefetch {
 public:
  static constexpr std::size_t kDefaultBudgetBytes = 8u << 20;

  // Starts at once; `threads` 0 means one fewer than the usable cores (at least one). At most
  // `budget_bytes` of made pictures wait for the renderer at a time.
  explicit ArtPrefetch(const SceneAssets& assets, int threads = 0,
                       std::size_t budget_bytes = kDefaultBudgetBytes);
  // The same for these textures, in this order.
  explicit ArtPrefetch(std::vector<std::shared_ptr<const engine::Texture>> textures,
                       int threads = 0, std::size_t budget_bytes = kDefaultBudgetBytes);
  ArtPrefetch(const ArtPrefetch&) = delete;
  ArtPrefetch& operator=(const ArtPrefetch&) = delete;
  // Finishes the pictures being rasterised and leaves the rest to be drawn on demand.
  ~ArtPrefetch();

  // Blocks until every picture is rasterised (or, once stopping, until the workers are done).
  void Wait();

 private:
  void Work();
  void StartWorkers(int threads);
  // Bytes of the pictures made and not yet freed by the renderer.
  std::size_t HeldBytes() const;

  std::vector<std::shared_ptr<const engine::Texture>> textures_;
  std::atomic<std::size_t> next_{0};
  std::size_t budget_bytes_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable stopping_;
  std::vector<std::thread> workers_;
};

}  // namespace app
