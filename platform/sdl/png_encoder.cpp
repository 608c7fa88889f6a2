// PNG encoding in memory through libpng's simplified interface, which reports errors in the
// image record instead of jumping out of the call.
#include "platform/sdl/png_encoder.h"

#include <png.h>

namespace sdl {

std::optional<std::string> PngEncoder::EncodePng(const engine::Texture& texture,
                                                 std::string* error) const {
  const auto fail = [error](std::string reason) -> std::optional<std::string> {
    if (error != nullptr)
      *error = "png: " + std::move(reason);
    return std::nullopt;
  };
  if (texture.width() <= 0 || texture.height() <= 0)
    return fail("the picture is empty");
  const bool rgb = texture.format() == engine::PixelFormat::kRgb24;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(texture.width());
  image.height = static_cast<png_uint_32>(texture.height());
  image.format = rgb ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  // Room for the worst case (incompressible rows), so one pass encodes; shrunk afterwards.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::string bytes(size, '\0');
  const png_int_32 stride = texture.width() * engine::Texture::bytesPerPixel(texture.format());
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, texture.pixels().data(), stride,
                                nullptr) == 0) {
    return fail(image.message);
  }
  bytes.resize(size);
  return bytes;
}

std::string PngEncoder::description() const {
  return std::string("libpng ") + png_get_libpng_ver(nullptr) + ", zlib default compression";
}

}  // namespace sdl
