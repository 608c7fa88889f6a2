// Draws the art again when the window's drawing size changes for good, so a window made larger
// (or full screen) keeps its pictures sharp. A drag resizes many times a second, so the size
// must hold for a moment first; then every picture is rasterised at the new size on the
// lowest-priority prefetch threads, and each one made is swapped in on the game's thread at the
// next frame. No frame waits for the rasteriser.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/art_prefetch.h"
#include "platform/sdl/art_loader.h"

namespace engine {
class Log;
}

namespace app {

class ArtRescale {
 public:
  static constexpr double kSettleSeconds = 0.4;

  // `pixels_per_unit`: the size the art was loaded at. `threads` as for ArtPrefetch.
  ArtRescale(std::vector<sdl::SpriteDrawing> drawings, float pixels_per_unit, engine::Log& log,
             int threads = 0);

  // Once a frame, with a clock in seconds and the pixels per unit the art would need now.
  void Frame(double now, float pixels_per_unit);
  // Blocks until the pictures being made are made (a hold is released first).
  void Wait();
  // Held, the workers finish the picture they are making and start no other until released;
  // a size that settles while held is made once released.
  void Hold(bool held);
  // No picture is being made at this moment.
  bool resting() const { return !work_ || work_->resting(); }
  // The pixels per unit of the art being drawn or made now.
  float drawnAt() const { return drawn_at_; }

 private:
  struct Pending {
    std::shared_ptr<const engine::Texture> original;  // what the sprite holds
    std::shared_ptr<const engine::Texture> made;      // the original itself: going back to it
  };
  void Start(float pixels_per_unit, double now);
  void SwapInMade(double now);

  std::vector<sdl::SpriteDrawing> drawings_;
  engine::Log& log_;
  int threads_;
  float drawn_at_;
  float seen_;
  double seen_since_ = 0.0;
  double started_at_ = 0.0;
  bool held_ = false;
  std::vector<Pending> pending_;
  std::optional<ArtPrefetch> work_;
};

}  // namespace app
