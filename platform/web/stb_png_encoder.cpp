// stb writes the file through a callback, which appends to a string.
#include "platform/web/stb_png_encoder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace web {

// Encodes a texture's pixels as PNG in memory and returns the bytes as a string. An empty picture
// or a failing encoder gives no value, with the reason written to the error string if the caller
// passed one.
std::optional<std::string> StbPngEncoder::EncodePng(const engine::Texture& texture,
                                                    std::string* error) const {
  if (texture.width() <= 0 || texture.height() <= 0) {
    if (error != nullptr)
      *error = "the picture is empty";
    return std::nullopt;
  }
  std::string out;
  const int channels = engine::Texture::bytesPerPixel(texture.format());
  // It captures nothing, so it converts to the plain function pointer stb takes; the string
  // travels through the context argument instead.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  if (stbi_write_png_to_func(append, &out, texture.width(), texture.height(), channels,
                             texture.pixels().data(), texture.width() * channels) == 0) {
    if (error != nullptr)
      *error = "the PNG encoder failed";
    return std::nullopt;
  }
  return out;
}

}  // namespace web
