// Draws the active scene through an SDL renderer: images (sprite, colour, fade-group alpha,
// rotation in 3D as its orthographic projection, vertical or horizontal fill), raw images and
// text labels, children after their parent. The logical screen is letterboxed into the
// target, keeping its proportions.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/renderer.h"
#include "platform/engine/text_label.h"
#include "platform/engine/texture.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_text.h"

namespace engine {
class GameObject;
class Image;
class Log;
class RawImage;
class Screen;
}  // namespace engine

namespace sdl {

class SdlRenderer : public engine::Renderer {
 public:
  // Takes a renderer made for a window.
  SdlRenderer(RendererHandle renderer, const engine::Screen& screen, engine::Log& log);
  // Draws into memory with SDL's software renderer: no display needed. `scale` sizes the
  // picture relative to the logical screen (0.5 draws a 1080 x 1920 screen into 540 x 960).
  static std::unique_ptr<SdlRenderer> CreateHeadless(const engine::Screen& screen, float scale,
                                                     engine::Log& log);
  ~SdlRenderer() override;

  void Render(const engine::Scene& scene) override;
  void Present() override;
  engine::TextureRef ReadPixels(int x, int y, int width, int height) override;
  std::string description() const override;

  SDL_Renderer* sdlRenderer() const { return renderer_.get(); }
  // Physical pixels per logical pixel: what art should be rasterised at.
  float pixelScale() const;
  // The size of the drawing target in physical pixels.
  SDL_Point outputSize() const;

  // What the last frame drew of one label, in the label's own canvas units (y up): its text
  // after the overflow rule, the size it was drawn at, the box of the letters with their ring,
  // and the label's rect.
  struct DrawnText {
    const engine::TextLabel* label;
    std::string text;
    float fontSize;
    float left, bottom, right, top;
    float rectLeft, rectBottom, rectRight, rectTop;
  };
  const std::vector<DrawnText>& drawnTexts() const { return drawn_texts_; }

 private:
  struct CachedTexture {
    std::weak_ptr<const engine::Texture> source;
    std::uint64_t version;
    TextureHandle texture;
    int width = 0;
    int height = 0;
    bool opaque = false;  // every pixel fully opaque
    bool smooth = false;  // drawn scaled or turned at least once: sampled smoothly
  };
  // The renderer's copy of a texture, made or remade when needed; null when it cannot be made.
  CachedTexture* TextureFor(const std::shared_ptr<const engine::Texture>& texture);
  // Letterboxes the logical screen into the target: one scale and a centring offset.
  void FitToOutput();
  void DrawNode(const engine::GameObject& object, float alpha);
  void DrawImage(const engine::Image& image, float alpha);
  void DrawRawImage(const engine::RawImage& image, float alpha);
  void DrawLabel(const engine::TextLabel& label, float alpha);
  struct FittedText {
    std::string text;
    int pixelSize;
  };
  // The label's text and pixel size after its overflow rule, for a rect of `width` x `height`
  // canvas units (`to_units` canvas units per pixel). Results are remembered: a label that
  // stays the same is measured once.
  const FittedText& FitText(const engine::TextLabel& label, float width, float height,
                            float to_units, int pixel_size);
  // The text broken at spaces into lines of at most `width` pixels (a longer word keeps a
  // line of its own).
  std::string WrapText(const std::string& text, int pixel_size, float width);
  // The longest start of the text that fits `width` pixels with "…" after it.
  std::string Ellipsised(const std::string& text, int pixel_size, float width);
  // A quad of the node's local rect [x0,x1] x [y0,y1] with texture coordinates. `cached` is
  // the texture's entry when it is one of ours (labels' textures are the text renderer's).
  void DrawQuad(const engine::GameObject& node, float x0, float y0, float x1, float y1,
                SDL_Texture* texture, CachedTexture* cached, SDL_FPoint uv0, SDL_FPoint uv1,
                SDL_Color color);
  // Hands the quads queued so far to SDL.
  void FlushBatch();

  RendererHandle renderer_;
  SurfaceHandle surface_;  // the headless renderer's target
  const engine::Screen& screen_;
  engine::Log& log_;
  TextRenderer text_;
  std::map<const engine::Texture*, CachedTexture> textures_;
  using FitKey = std::tuple<std::string, engine::TextOverflow, int, int, int, int>;
  static constexpr std::size_t kMaxFits = 4096;
  std::map<FitKey, FittedText> fits_;
  FittedText unfitted_;
  std::vector<DrawnText> drawn_texts_;
  std::vector<SDL_Vertex> batch_vertices_;
  std::vector<int> batch_indices_;
  SDL_Texture* batch_texture_ = nullptr;
  bool batch_opaque_ = false;
  long long frames_ = 0;
  float scale_ = 1.0f;
  float left_ = 0.0f;
  float top_ = 0.0f;
  SDL_FPoint output_{};  // the drawing target's size in pixels
};

}  // namespace sdl
