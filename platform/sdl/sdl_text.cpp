// Font lookup and the rendered-string cache.
#include "platform/sdl/sdl_text.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/engine/core/log.h"

namespace sdl {

namespace {

constexpr long long kKeepUnusedFrames = 180;
constexpr int kMaxPixelSize = 1024;

struct FcPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, FcPatternDeleter>;

// fontconfig always answers with some font, so the family of the match is checked.
std::optional<std::filesystem::path> Match(const char* family) {
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match || result != FcResultMatch)
    return std::nullopt;
  FcChar8* found_family = nullptr;
  FcChar8* file = nullptr;
  int weight = 0;
  int slant = FC_SLANT_ROMAN;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &found_family) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return std::nullopt;
  }
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
  if (std::string(reinterpret_cast<const char*>(found_family)) != family)
    return std::nullopt;
  if (weight < FC_WEIGHT_BOLD || slant != FC_SLANT_ROMAN)
    return std::nullopt;
  return std::filesystem::path(reinterpret_cast<const char*>(file));
}

// Where the two fonts' Debian packages put them, for when fontconfig is broken or set up to
// know no fonts: text in some font beats a game with no score and no clock.
constexpr const char* kKnownFontFiles[] = {"/usr/share/fonts/truetype/andika/Andika-Bold.ttf",
                                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

std::optional<std::filesystem::path> KnownFontFile() {
  for (const char* file : kKnownFontFiles) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored))
      return std::filesystem::path(file);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> FindGameFont(std::string* error) {
  if (!FcInit()) {
    if (error != nullptr)
      *error = "fontconfig could not start";
    return std::nullopt;
  }
  // fontconfig stays initialised: the SVG renderer uses it too, for text in drawings, and
  // finalising it under that renderer aborts.
  std::optional<std::filesystem::path> path = Match("Andika");
  if (!path)
    path = Match("DejaVu Sans");
  if (!path && error != nullptr) {
    *error = "neither Andika Bold nor DejaVu Sans Bold is installed (Debian: fonts-sil-andika)";
  }
  return path;
}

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

std::optional<TextRenderer::Rendered> TextRenderer::Render(const std::string& text,
                                                           int pixel_size) {
  if (text.empty() || !font_path_)
    return std::nullopt;
  pixel_size = std::clamp(pixel_size, 1, kMaxPixelSize);
  const auto key = std::make_pair(text, pixel_size);
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.last_used = frame_;
    return Rendered{it->second.texture.get(), it->second.width, it->second.height};
  }
  TTF_Font* font = FontAt(pixel_size);
  if (font == nullptr)
    return std::nullopt;
  const SDL_Color white{255, 255, 255, 255};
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

void TextRenderer::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0)
    return;
  std::erase_if(cache_, [this](const auto& entry) {
    return frame_ - entry.second.last_used > kKeepUnusedFrames;
  });
}

}  // namespace sdl
