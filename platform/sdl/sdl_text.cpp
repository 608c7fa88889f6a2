// The rendered-string cache.
#include "platform/sdl/sdl_text.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/engine/core/log.h"

namespace sdl {

namespace {

// Turns strings into white SDL textures and measures them, using one font file chosen at
// construction. Render, Measure and Height clamp the pixel size and ask FontAt for the opened
// font, which is kept per size. Render also keeps finished textures by text, size and alignment,
// and each hit renews the entry's frame stamp. EndFrame advances the frame counter those stamps
// come from and drops entries left unused too long. Without a font file nothing is drawn and the
// measures are 0.
constexpr long long kKeepUnusedFrames = 180;
constexpr int kMaxPixelSize = 1024;

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, engine::Log& log)
    : renderer_(renderer), log_(log) {
  std::string error;
  font_path_ = FindGameFont(&error);
  if (font_path_)
    return;
  font_path_ = KnownFontFile();
  if (font_path_) {
    log_.Warning("text: fontconfig finds no font for labels; using " + font_path_->string());
  } else {
    log_.Error("text: no font for labels: " + error);
  }
}

// Callers must have checked `font_path_` first, as it is dereferenced here. A failed open is not
// remembered, so the next call tries again, but it is logged only once for all sizes.
TTF_Font* TextRenderer::FontAt(int pixel_size) {
  auto it = fonts_.find(pixel_size);
  if (it != fonts_.end())
    return it->second.get();
  FontHandle font(TTF_OpenFont(font_path_->c_str(), pixel_size));
  if (!font) {
    if (!warned_)
      log_.Error("text: cannot open " + font_path_->string() + ": " + TTF_GetError());
    warned_ = true;
    return nullptr;
  }
  return fonts_.emplace(pixel_size, std::move(font)).first->second.get();
}

// The cache keeps ownership of the returned texture, so the pointer holds only until EndFrame
// drops the entry.
std::optional<TextRenderer::Rendered> TextRenderer::Render(const std::string& text, int pixel_size,
                                                           LineAlign align) {
  if (text.empty() || !font_path_)
    return std::nullopt;
  pixel_size = std::clamp(pixel_size, 1, kMaxPixelSize);
  const auto key = std::make_tuple(text, pixel_size, align);
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.last_used = frame_;
    return Rendered{it->second.texture.get(), it->second.width, it->second.height};
  }
  TTF_Font* font = FontAt(pixel_size);
  if (font == nullptr)
    return std::nullopt;
  const SDL_Color white{255, 255, 255, 255};
  // Alignment is a setting of the font, which all texts of this size share, so it is set before
  // each rendering.
  TTF_SetFontWrappedAlign(font, align == LineAlign::kLeft     ? TTF_WRAPPED_ALIGN_LEFT
                                : align == LineAlign::kCentre ? TTF_WRAPPED_ALIGN_CENTER
                                                              : TTF_WRAPPED_ALIGN_RIGHT);
  // A wrap width of 0 breaks lines only at newlines.
  SurfaceHandle surface(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0));
  if (!surface)
    return std::nullopt;
  TextureHandle texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!texture)
    return std::nullopt;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  // Sampled smoothly: labels sit between pixels, grow and turn.
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  const Rendered out{texture.get(), surface->w, surface->h};
  cache_.emplace(key, Entry{std::move(texture), surface->w, surface->h, frame_});
  return out;
}

int TextRenderer::Measure(const std::string& text, int pixel_size) {
  if (text.empty() || !font_path_)
    return 0;
  TTF_Font* font = FontAt(std::clamp(pixel_size, 1, kMaxPixelSize));
  if (font == nullptr)
    return 0;
  int widest = 0;
  std::size_t start = 0;
  // For "ab\nc" the lines are [0,2) and [3,4), then `start` is 5 and the loop ends.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    int w = 0;
    if (end > start &&
        TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, nullptr) == 0)
      widest = std::max(widest, w);
    start = end + 1;
  }
  return widest;
}

int TextRenderer::Height(int lines, int pixel_size) {
  if (lines <= 0 || !font_path_)
    return 0;
  TTF_Font* font = FontAt(std::clamp(pixel_size, 1, kMaxPixelSize));
  if (font == nullptr)
    return 0;
  // Three lines take two line skips and one full font height.
  return (lines - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
}

bool TextRenderer::HasGlyph(char32_t code_point) {
  if (!font_path_)
    return false;
  TTF_Font* font = FontAt(32);
  return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(code_point)) != 0;
}

void TextRenderer::EndFrame() {
  ++frame_;
  // With a sweep every 60 frames, an entry goes 181 to 240 frames after its last use.
  if (frame_ % 60 != 0)
    return;
  std::erase_if(cache_, [this](const auto& entry) {
    return frame_ - entry.second.last_used > kKeepUnusedFrames;
  });
}

}  // namespace sdl
