// The sprite export: one PNG per sprite and a JSON index.
#include "app/art_export.h"

#include <nlohmann/json.hpp>

#include <system_error>

#include "platform/engine/io/atomic_file.h"
#include "platform/engine/media/image_encoder.h"

namespace app {

namespace {

// The sprite's own pixels as a texture (a sprite may be cut from a larger one).
engine::Texture SpritePixels(const engine::Sprite& sprite) {
  const engine::Texture& source = *sprite.texture;
  // A width of 0 or less stands for the whole texture. The height follows the same test, so the
  // sprite's own height counts only beside a positive width.
  const int w = sprite.width > 0 ? sprite.width : source.width();
  const int h = sprite.width > 0 ? sprite.height : source.height();
  engine::Texture out(w, h, engine::PixelFormat::kRgba32);
  const int bpp = engine::Texture::bytesPerPixel(source.format());
  const auto& in = source.pixels();
  auto& px = out.pixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Rows are stepped by the source's full width, not the sprite's: in a source 100 wide with 4
      // bytes a pixel, pixel (3, 2) of a sprite cut at (10, 20) starts at (22 * 100 + 13) * 4 =
      // 8852.
      const std::size_t from = (static_cast<std::size_t>(sprite.y + y) * source.width() +
                                static_cast<std::size_t>(sprite.x + x)) *
                               bpp;
      const std::size_t to = (static_cast<std::size_t>(y) * w + x) * 4;
      for (int c = 0; c < 3; ++c)
        px[to + c] = in[from + c];
      // Without a fourth byte there is no alpha to copy, so the pixel is made opaque.
      px[to + 3] = bpp == 4 ? in[from + 3] : 255;
    }
  }
  return out;
}

}  // namespace

// The index is written last: a failure on the way leaves the PNGs made so far but does not touch
// sprites.json.
std::optional<std::string> ExportArt(const SceneAssets& assets, const engine::ImageEncoder& encoder,
                                     const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    return "cannot make " + folder.string() + ": " + error.message();
  nlohmann::json index = nlohmann::json::array();
  const auto write = [&](const engine::Sprite& sprite, const char* store,
                         std::size_t n) -> std::optional<std::string> {
    const std::string file = std::string(store) + "-" + std::to_string(n) + ".png";
    if (auto failure = engine::WritePngFile(encoder, SpritePixels(sprite), folder / file))
      return failure;
    // Reached only once the PNG is written, so the index never lists a sprite whose file failed.
    index.push_back({{"name", sprite.name},
                     {"store", store},
                     {"width", sprite.nativeSize.x},
                     {"height", sprite.nativeSize.y},
                     {"file", file}});
    return std::nullopt;
  };
  std::size_t n = 0;
  for (const std::string& name : assets.antAtlas->Names()) {
    if (auto failure = write(*assets.antAtlas->Get(name), "ants", n++))
      return failure;
  }
  // Numbers restart for each store; the store's prefix keeps ants-0.png and loose-0.png apart.
  n = 0;
  for (const engine::SpriteRef& sprite : assets.looseSprites) {
    if (auto failure = write(*sprite, "loose", n++))
      return failure;
  }
  return engine::WriteFileAtomically(folder / "sprites.json", index.dump(1));
}

}  // namespace app
