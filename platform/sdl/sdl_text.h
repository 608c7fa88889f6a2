// Text through SDL_ttf in the game's font (Andika Bold, else DejaVu Sans Bold, found through
// fontconfig, else at the path its Debian package uses). Rendered strings are kept as white
// textures and tinted when drawn.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/sdl/sdl_handles.h"

namespace engine {
class Log;
}

namespace sdl {

// The bold font file to use, or none (with the reason in `error`).
std::optional<std::filesystem::path> FindGameFont(std::string* error);
// Where the fonts' Debian packages put them, for when the lookup finds none; none when neither
// file exists.
std::optional<std::filesystem::path> KnownFontFile();

class TextRenderer {
 public:
  struct Rendered {
    SDL_Texture* texture;
    int width;
    int height;
  };

  TextRenderer(SDL_Renderer* renderer, engine::Log& log);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool available() const { return font_path_.has_value(); }
  // How the lines of a text of several lines line up with each other.
  enum class LineAlign { kLeft, kCentre, kRight };

  // The text at `pixel_size`, or none for empty text or when no font exists.
  std::optional<Rendered> Render(const std::string& text, int pixel_size,
                                 LineAlign align = LineAlign::kCentre);
  // The width in pixels of the text's widest line at `pixel_size`; 0 without a font.
  int Measure(const std::string& text, int pixel_size);
  // The height in pixels of `lines` lines at `pixel_size`, as Render makes them.
  int Height(int lines, int pixel_size);
  // Whether the font has a picture for the character `code_point`.
  bool HasGlyph(char32_t code_point);
  // Frees strings not drawn for a while; call once a frame.
  void EndFrame();

 private:
  struct Entry {
    TextureHandle texture;
    int width;
    int height;
    long long last_used;
  };
  TTF_Font* FontAt(int pixel_size);

  SDL_Renderer* renderer_;
  engine::Log& log_;
  std::optional<std::filesystem::path> font_path_;
  std::map<int, FontHandle> fonts_;
  std::map<std::tuple<std::string, int, LineAlign>, Entry> cache_;
  long long frame_ = 0;
  bool warned_ = false;
};

}  // namespace sdl
