// Redrawing the art for a new window size, in the background.
#include "app/art_rescale.h"

#include <cmath>
#include <sstream>

#include "platform/engine/core/log.h"

namespace app {

namespace {

// Sizes this close draw alike: a window a few pixels larger is not worth redrawing for.
bool Near(float a, float b) {
  return std::abs(a - b) <= 0.02f * std::max(a, b);
}

std::string Formatted(double value) {
  std::ostringstream out;
  out.precision(3);
  out << value;
  return out.str();
}

}  // namespace

ArtRescale::ArtRescale(std::vector<sdl::SpriteDrawing> drawings, float pixels_per_unit,
                       engine::Log& log, int threads)
    : drawings_(std::move(drawings)),
      log_(log),
      threads_(threads),
      drawn_at_(pixels_per_unit),
      seen_(pixels_per_unit) {}

void ArtRescale::Frame(double now, float pixels_per_unit) {
  if (!(pixels_per_unit > 0.0f))
    return;
  if (!Near(pixels_per_unit, seen_)) {
    seen_ = pixels_per_unit;
    seen_since_ = now;
  }
  SwapInMade(now);
  // One size at a time: a size that settles while another is being made waits for it, and one
  // that settles while held waits for the release.
  if (held_ || !pending_.empty() || Near(seen_, drawn_at_) || now - seen_since_ < kSettleSeconds)
    return;
  Start(seen_, now);
}

void ArtRescale::Start(float pixels_per_unit, double now) {
  work_.reset();
  drawn_at_ = pixels_per_unit;
  started_at_ = now;
  std::vector<std::shared_ptr<const engine::Texture>> to_make;
  for (const sdl::SpriteDrawing& drawing : drawings_) {
    const engine::Sprite& sprite = *drawing.sprite;
    const std::shared_ptr<const engine::Texture>& original = sprite.texture;
    // Only a sprite that is its whole texture can be drawn from another texture as it is.
    if (!original || sprite.x != 0 || sprite.y != 0 || sprite.width != original->width() ||
        sprite.height != original->height()) {
      continue;
    }
    std::shared_ptr<const engine::Texture> made = sdl::RedrawSprite(drawing, pixels_per_unit, log_);
    if (!made)
      continue;
    if (made->width() == original->width() && made->height() == original->height()) {
      // Back at the loaded size: the original is made ready, then drawn again.
      if (!original->replacement())
        continue;
      made = original;
    }
    to_make.push_back(made);
    pending_.push_back({original, std::move(made)});
  }
  log_.Info("art: redrawing " + std::to_string(pending_.size()) + " pictures at " +
            Formatted(pixels_per_unit) + " px/unit for the new window size");
  if (!to_make.empty())
    work_.emplace(std::move(to_make), threads_);
}

void ArtRescale::SwapInMade(double now) {
  if (pending_.empty())
    return;
  // Each picture swapped in is uploaded when next drawn; a few a frame keep that frame short.
  constexpr int kSwapsPerFrame = 4;
  int swaps = 0;
  std::erase_if(pending_, [&swaps](const Pending& p) {
    if (swaps == kSwapsPerFrame || !p.made->filled())
      return false;
    ++swaps;
    // Only the pointer changes here: nothing waits for a picture another thread is making.
    p.original->ReplaceWith(p.made == p.original ? nullptr : p.made);
    return true;
  });
  if (pending_.empty()) {
    log_.Info("art: redrawn for the new window size in " + Formatted(now - started_at_) + " s");
  }
}

void ArtRescale::Hold(bool held) {
  held_ = held;
  if (work_)
    work_->Hold(held);
}

void ArtRescale::Wait() {
  held_ = false;
  if (work_)
    work_->Wait();
}

}  // namespace app
