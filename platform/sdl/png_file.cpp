// PNG encoding through SDL_image.
#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

#include "platform/sdl/sdl_handles.h"

namespace sdl {

// The PNG goes to a temporary file first, so a failed save leaves the old file at the path as it
// was.
std::optional<std::string> WritePng(const engine::Texture& texture,
                                    const std::filesystem::path& path) {
  const bool rgb = texture.format() == engine::PixelFormat::kRgb24;
  const int bpp = engine::Texture::bytesPerPixel(texture.format());
  // The surface borrows the texture's pixels without copying them, so the texture must outlive it.
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(texture.pixels().data()), texture.width(), texture.height(),
      bpp * 8, texture.width() * bpp, rgb ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_ABGR8888));
  if (!surface)
    return std::string("png: ") + SDL_GetError();
  // Appending to the whole path keeps the temporary in the target's folder, where a rename need
  // not cross file systems: a.png is first written as a.png.tmp.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  if (IMG_SavePNG(surface.get(), temporary.c_str()) != 0) {
    return std::string("png: cannot write ") + path.string() + ": " + IMG_GetError();
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return "png: cannot write " + path.string() + ": " + error.message();
  }
  return std::nullopt;
}

}  // namespace sdl
