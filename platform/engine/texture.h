// A picture in memory: what sprites are cut from, what raw images show, and what a screen
// capture reads into. Rows run from the top of the picture down.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class PixelFormat { kRgb24, kRgba32 };

class Texture {
 public:
  Texture(int width, int height, PixelFormat format)
      : width_(width),
        height_(height),
        format_(format),
        pixels_(static_cast<std::size_t>(width) * height * bytesPerPixel(format)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  static int bytesPerPixel(PixelFormat f) { return f == PixelFormat::kRgb24 ? 3 : 4; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Marks the pixels as changed so a renderer uploads them again.
  void Apply() { ++version_; }
  std::uint64_t version() const { return version_; }

 private:
  int width_;
  int height_;
  PixelFormat format_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace engine
