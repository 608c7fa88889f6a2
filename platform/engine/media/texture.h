// A picture in memory: what sprites are cut from, what raw images show, and what a screen
// capture reads into. Rows run from the top of the picture down.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

enum class PixelFormat { kRgb24, kRgba32 };

class Texture {
 public:
  // Fills a deferred texture's pixels (already sized, all zero) when they are first needed.
  using PixelFill = std::function<void(std::vector<std::uint8_t>& pixels)>;

  Texture(int width, int height, PixelFormat format)
      : width_(width),
        height_(height),
        format_(format),
        pixels_(static_cast<std::size_t>(width) * height * bytesPerPixel(format)) {}

  // A texture whose pixels are made by `fill` the first time anyone reads them, from whichever
  // thread that is; until then it costs no pixel memory. Art is made this way so a start
  // rasterises only what is drawn. `fill` must give the same pixels each time it runs.
  static std::shared_ptr<Texture> Deferred(int width, int height, PixelFormat format,
                                           PixelFill fill) {
    auto texture = std::make_shared<Texture>(DeferredTag{}, width, height, format);
    texture->deferred_ = std::make_unique<DeferredFill>();
    texture->deferred_->fill = std::move(fill);
    return texture;
  }

  // Only Deferred can make the tag, so this is how it reaches make_shared.
  struct DeferredTag {
   private:
    DeferredTag() = default;
    friend class Texture;
  };
  Texture(DeferredTag, int width, int height, PixelFormat format)
      : width_(width), height_(height), format_(format) {}

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  static int bytesPerPixel(PixelFormat f) { return f == PixelFormat::kRgb24 ? 3 : 4; }
  std::vector<std::uint8_t>& pixels() {
    Fill();
    return pixels_;
  }
  const std::vector<std::uint8_t>& pixels() const {
    Fill();
    return pixels_;
  }
  // Frees a deferred texture's pixels once a renderer holds its own copy; reading them again
  // makes them again. For the thread that draws, when it no longer uses the pixels it read.
  void ReleasePixels() const {
    if (!deferred_)
      return;
    std::lock_guard lock(deferred_->mutex);
    deferred_->done.store(false, std::memory_order_relaxed);
    std::vector<std::uint8_t>().swap(pixels_);
  }
  // Whether the pixels exist yet (a deferred texture nobody has read is not filled).
  bool filled() const { return !deferred_ || deferred_->done.load(std::memory_order_acquire); }
  // The same picture made again for another drawing size (art after the window was resized):
  // renderers draw it in this texture's place while it is set; null goes back to this one. For
  // the thread that draws.
  void ReplaceWith(std::shared_ptr<const Texture> replacement) const {
    replacement_ = std::move(replacement);
  }
  const std::shared_ptr<const Texture>& replacement() const { return replacement_; }
  // Marks the pixels as changed so a renderer uploads them again.
  void Apply() { ++version_; }
  std::uint64_t version() const { return version_; }

 private:
  struct DeferredFill {
    std::mutex mutex;
    std::atomic<bool> done{false};
    PixelFill fill;
  };

  void Fill() const {
    if (!deferred_ || deferred_->done.load(std::memory_order_acquire))
      return;
    std::lock_guard lock(deferred_->mutex);
    if (deferred_->done.load(std::memory_order_relaxed))
      return;
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * bytesPerPixel(format_), 0);
    deferred_->fill(pixels_);
    deferred_->done.store(true, std::memory_order_release);
  }

  int width_;
  int height_;
  PixelFormat format_;
  mutable std::vector<std::uint8_t> pixels_;
  std::unique_ptr<DeferredFill> deferred_;
  mutable std::shared_ptr<const Texture> replacement_;
  std::uint64_t version_ = 1;
};

using TextureRef = std::shared_ptr<Texture>;

// Whether every pixel of an RGBA texture has exactly this alpha (0: draws nothing, 255: opaque).
inline bool EveryAlphaIs(const Texture& texture, std::uint8_t alpha) {
  if (texture.format() != PixelFormat::kRgba32)
    return alpha == 255;
  const auto& px = texture.pixels();
  for (std::size_t i = 3; i < px.size(); i += 4) {
    if (px[i] != alpha)
      return false;
  }
  return true;
}

}  // namespace engine
