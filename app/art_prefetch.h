// Rasterises the art that waits to be first drawn on background threads of the lowest priority, so
// a new picture (the first ant of a kind, the next background) is ready before the game shows
// it and no frame stalls on the rasteriser. The game's own thread always goes first. The
// smaller pictures come first, and only so many bytes made ahead and not drawn yet are held at
// once (the renderer frees a picture's pixels once it holds its own copy): the rest wait for
// room, so a round does not keep every mode's pictures twice. While held (the window is away)
// the workers make no new picture.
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

  // Blocks until every picture is rasterised (or, once stopping, until the workers are done); a
  // held prefetch is released first.
  void Wait();
  // Held, the workers finish the picture they are making and start no other until released.
  void Hold(bool held);
  // Nothing is being made: every picture is made, or waits for the renderer to make room.
  bool idle() const { return busy_ == 0; }
  // No picture is being made at this moment (held, none will be until released).
  bool resting() const { return making_ == 0; }
  // The pictures this prefetch makes.
  std::size_t size() const { return textures_.size(); }

 private:
  void Work();
  void StartWorkers(int threads);
  // Bytes of the pictures made and not yet freed by the renderer.
  std::size_t HeldBytes() const;

  std::vector<std::shared_ptr<const engine::Texture>> textures_;
  std::atomic<std::size_t> next_{0};
  std::size_t budget_bytes_;
  std::atomic<bool> stop_{false};
  bool held_ = false;           // guarded by mutex_
  std::atomic<int> busy_{0};    // workers neither done nor waiting for room
  std::atomic<int> making_{0};  // workers making a picture; raised under mutex_
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::thread> workers_;
};

}  // namespace app
