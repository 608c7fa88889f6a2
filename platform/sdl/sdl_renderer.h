// Draws the active scene through an SDL renderer: images (sprite, colour, fade-group alpha,
// rotation in 3D as its orthographic projection, vertical or horizontal fill), raw images and
// text labels, children after their parent. The logical screen is letterboxed into the
// target, keeping its proportions. A frame is first gathered as a list of draw calls; one that
// equals the list last drawn, with no texture changed, is neither drawn nor shown again. The
// picture is kept in a texture of the target's size between frames, and when the list changed
// over at most half the target (the old and new places of the quads that differ), only that part
// is drawn again in it before it is copied to the target. A frame that changed more, and every
// frame where render targets are missing, is drawn whole straight onto the target.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/media/renderer.h"
#include "platform/engine/media/texture.h"
#include "platform/engine/ui/text_label.h"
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
  // Draws the next frame even if it equals the last one (the window's picture was lost).
  void Invalidate() { changed_ = true; }
  // Frames drawn and shown, and frames skipped because nothing changed.
  long long framesDrawn() const { return drawn_; }
  long long framesSkipped() const { return skipped_; }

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
  // Quads in a row that share a texture and blending: one SDL call.
  struct Batch {
    SDL_Texture* texture;
    bool opaque;
    std::size_t firstVertex;
    int vertexCount;
    std::size_t firstIndex;
    int indexCount;
    bool operator==(const Batch&) const = default;
  };
  // One frame's draw calls.
  struct DrawList {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Batch> batches;
    SDL_FPoint output{};
    bool coveredByFirstQuad = false;  // the first quad is opaque and covers the whole target
    void Clear();
    bool SameAs(const DrawList& other) const;
  };
  // For benchmarks that replay a frame: the draw list last drawn, as handed to SDL after a clear
  // (none when `coveredByFirstQuad`). Each batch is one SDL_RenderGeometry call, blended unless
  // opaque. Its textures are this renderer's; list and textures hold until the next Render.
  const DrawList& lastDrawn() const { return shown_; }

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
  // Closes the batch being gathered.
  void FlushBatch();
  // Draws the last gathered frame, which differs from the one before in `damage` (none for all
  // of it): there in the kept picture, then that onto the target, or whole onto the target.
  void DrawShown(const std::optional<SDL_Rect>& damage);
  // Clears `area` (all when null) of the current target and hands the frame's batches to SDL.
  void DrawBatches(const SDL_Rect* area);
  // The kept picture at the target's size; null where render targets are missing. `fresh` is
  // set when it was made now (the first, or at a new size) and holds nothing yet.
  SDL_Texture* KeptPicture(bool* fresh);

  // Where `now` draws differently from `before` (whole pixels, clamped to the target); none when
  // everything may have changed, an empty rect when nothing did.
  static std::optional<SDL_Rect> Damage(const DrawList& now, const DrawList& before);

  RendererHandle renderer_;
  SurfaceHandle surface_;  // the headless renderer's target
  const engine::Screen& screen_;
  engine::Log& log_;
  TextRenderer text_;
  std::map<const engine::Texture*, CachedTexture> textures_;
  DrawList gathering_;
  DrawList shown_;  // the frame last drawn
  TextureHandle kept_;
  SDL_Point kept_size_{0, 0};
  bool kept_unsupported_ = false;
  bool kept_current_ = false;  // the kept picture holds the frame last drawn
  std::size_t batch_first_vertex_ = 0;
  std::size_t batch_first_index_ = 0;
  using FitKey = std::tuple<std::string, engine::TextOverflow, int, int, int, int>;
  static constexpr std::size_t kMaxFits = 4096;
  std::map<FitKey, FittedText> fits_;
  FittedText unfitted_;
  std::vector<DrawnText> drawn_texts_;
  SDL_Texture* batch_texture_ = nullptr;
  bool batch_opaque_ = false;
  bool changed_ = true;   // a texture was made, remade or resampled since the last drawing
  bool present_ = false;  // the frame was drawn and waits to be shown
  long long frames_ = 0;
  long long drawn_ = 0;
  long long skipped_ = 0;
  float scale_ = 1.0f;
  float left_ = 0.0f;
  float top_ = 0.0f;
  SDL_FPoint output_{};  // the drawing target's size in pixels
};

}  // namespace sdl
