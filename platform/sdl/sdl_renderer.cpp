// Scene drawing with SDL_RenderGeometry, screen read-back and the texture cache.
#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/media/raw_image.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/screen.h"
#include "platform/engine/ui/text_label.h"
#include "platform/sdl/quad_fit.h"

namespace sdl {

namespace {

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color Tint(const engine::Color& c, float alpha) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alpha)};
}

}  // namespace

void SdlRenderer::DrawList::Clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
  coveredByFirstQuad = false;
}

bool SdlRenderer::DrawList::SameAs(const DrawList& other) const {
  // SDL_Vertex is plain floats and bytes without padding, so its bytes compare as its values.
  return output.x == other.output.x && output.y == other.output.y && batches == other.batches &&
         indices == other.indices && vertices.size() == other.vertices.size() &&
         (vertices.empty() || std::memcmp(vertices.data(), other.vertices.data(),
                                          vertices.size() * sizeof(SDL_Vertex)) == 0);
}

SdlRenderer::SdlRenderer(RendererHandle renderer, const engine::Screen& screen, engine::Log& log)
    : renderer_(std::move(renderer)), screen_(screen), log_(log), text_(renderer_.get(), log) {
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  FitToOutput();
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateHeadless(const engine::Screen& screen, float scale,
                                                         engine::Log& log) {
  const int w = std::max(1, static_cast<int>(std::lround(screen.width() * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(screen.height() * scale)));
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    log.Error(std::string("render: cannot make the in-memory picture: ") + SDL_GetError());
    return nullptr;
  }
  RendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) {
    log.Error(std::string("render: no software renderer: ") + SDL_GetError());
    return nullptr;
  }
  auto out = std::make_unique<SdlRenderer>(std::move(renderer), screen, log);
  out->surface_ = std::move(surface);
  return out;
}

SdlRenderer::~SdlRenderer() {
  // Textures belong to the renderer: free them before it goes.
  kept_.reset();
  textures_.clear();
}

SDL_Point SdlRenderer::outputSize() const {
  SDL_Point size{0, 0};
  SDL_GetRendererOutputSize(renderer_.get(), &size.x, &size.y);
  return size;
}

std::string SdlRenderer::description() const {
  SDL_RendererInfo info{};
  const std::string name = SDL_GetRendererInfo(renderer_.get(), &info) == 0 ? info.name : "unknown";
  const SDL_Point out = outputSize();
  const char* driver = SDL_GetCurrentVideoDriver();
  return "SDL " + name + " renderer, " + std::to_string(out.x) + "x" + std::to_string(out.y) +
         (driver != nullptr ? std::string(" on the ") + driver + " video driver" : " in memory") +
         (driver != nullptr && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? ", vsync" : "");
}

float SdlRenderer::pixelScale() const {
  return scale_;
}

void SdlRenderer::FitToOutput() {
  const SDL_Point out = outputSize();
  const float w = static_cast<float>(std::max(screen_.width(), 1));
  const float h = static_cast<float>(std::max(screen_.height(), 1));
  scale_ = std::min(out.x / w, out.y / h);
  if (!(scale_ > 0.0f))
    scale_ = 1.0f;
  left_ = (out.x - w * scale_) / 2.0f;
  top_ = (out.y - h * scale_) / 2.0f;
  output_ = {static_cast<float>(out.x), static_cast<float>(out.y)};
}

SdlRenderer::CachedTexture* SdlRenderer::TextureFor(
    const std::shared_ptr<const engine::Texture>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0)
    return nullptr;
  if (const std::shared_ptr<const engine::Texture>& replacement = texture->replacement()) {
    // The copy made for the old size is drawn no more.
    if (auto old = textures_.find(texture.get()); old != textures_.end())
      textures_.erase(old);
    return TextureFor(replacement);
  }
  CachedTexture& entry = textures_[texture.get()];
  if (entry.texture && !entry.source.expired() && entry.version == texture->version()) {
    return &entry;
  }
  const bool rgb = texture->format() == engine::PixelFormat::kRgb24;
  const Uint32 format = rgb ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_ABGR8888;
  entry.texture.reset(SDL_CreateTexture(renderer_.get(), format, SDL_TEXTUREACCESS_STATIC,
                                        texture->width(), texture->height()));
  if (!entry.texture) {
    log_.Warning(std::string("render: cannot make a texture: ") + SDL_GetError());
    textures_.erase(texture.get());
    return nullptr;
  }
  changed_ = true;
  SDL_UpdateTexture(entry.texture.get(), nullptr, texture->pixels().data(),
                    texture->width() * engine::Texture::bytesPerPixel(texture->format()));
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  // Sampled plainly until it is drawn at another size or turned (see DrawQuad).
  SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeNearest);
  entry.width = texture->width();
  entry.height = texture->height();
  entry.opaque = engine::EveryAlphaIs(*texture, 255);
  entry.smooth = false;
  // Art made on demand can be made again, so only the renderer's copy is kept.
  texture->ReleasePixels();
  entry.source = texture;
  entry.version = texture->version();
  return &entry;
}

void SdlRenderer::Render(const engine::Scene& scene) {
  FitToOutput();
  gathering_.Clear();
  gathering_.output = output_;
  batch_first_vertex_ = 0;
  batch_first_index_ = 0;
  drawn_texts_.clear();
  for (std::size_t i = 0; i < scene.rootCount(); ++i)
    DrawNode(*scene.root(i), 1.0f);
  FlushBatch();
  // Every texture the list names was drawn this frame, so none of them has been freed; a
  // texture made again at a freed one's address sets `changed_`.
  if (!changed_ && gathering_.SameAs(shown_)) {
    ++skipped_;
    present_ = false;
  } else {
    const std::optional<SDL_Rect> damage = changed_ ? std::nullopt : Damage(gathering_, shown_);
    std::swap(gathering_, shown_);
    DrawShown(damage);
    changed_ = false;
    present_ = true;
    ++drawn_;
  }
  text_.EndFrame();
  if (++frames_ % 300 == 0) {
    std::erase_if(textures_, [](const auto& e) { return e.second.source.expired(); });
  }
}

std::optional<SDL_Rect> SdlRenderer::Damage(const DrawList& now, const DrawList& before) {
  if (now.output.x != before.output.x || now.output.y != before.output.y ||
      now.batches.size() != before.batches.size())
    return std::nullopt;
  float x0 = now.output.x, y0 = now.output.y, x1 = 0.0f, y1 = 0.0f;
  const auto cover = [&](const SDL_Vertex* v, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      x0 = std::min(x0, v[i].position.x);
      y0 = std::min(y0, v[i].position.y);
      x1 = std::max(x1, v[i].position.x);
      y1 = std::max(y1, v[i].position.y);
    }
  };
  for (std::size_t b = 0; b < now.batches.size(); ++b) {
    const Batch& n = now.batches[b];
    const Batch& o = before.batches[b];
    const SDL_Vertex* nv = now.vertices.data() + n.firstVertex;
    const SDL_Vertex* ov = before.vertices.data() + o.firstVertex;
    if (n.texture != o.texture || n.opaque != o.opaque || n.vertexCount != o.vertexCount ||
        n.indexCount != o.indexCount) {
      cover(nv, static_cast<std::size_t>(n.vertexCount));
      cover(ov, static_cast<std::size_t>(o.vertexCount));
      continue;
    }
    // Equal counts: the same quads, four vertices each, with the same indices.
    for (int q = 0; q + 4 <= n.vertexCount; q += 4) {
      if (std::memcmp(nv + q, ov + q, 4 * sizeof(SDL_Vertex)) != 0) {
        cover(nv + q, 4);
        cover(ov + q, 4);
      }
    }
  }
  if (x1 < x0 || y1 < y0)
    return SDL_Rect{0, 0, 0, 0};
  // Smooth sampling reaches a pixel beyond a quad's edge.
  const int left = std::max(0, static_cast<int>(std::floor(x0)) - 2);
  const int top = std::max(0, static_cast<int>(std::floor(y0)) - 2);
  const int right = std::min(static_cast<int>(now.output.x), static_cast<int>(std::ceil(x1)) + 2);
  const int bottom = std::min(static_cast<int>(now.output.y), static_cast<int>(std::ceil(y1)) + 2);
  return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

SDL_Texture* SdlRenderer::KeptPicture(bool* fresh) {
  if (kept_unsupported_)
    return nullptr;
  const SDL_Point size = outputSize();
  if (kept_ && size.x == kept_size_.x && size.y == kept_size_.y)
    return kept_.get();
  kept_.reset();
  if (size.x <= 0 || size.y <= 0)
    return nullptr;
  if (SDL_RenderTargetSupported(renderer_.get()) == SDL_TRUE) {
    kept_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_TARGET, size.x, size.y));
  }
  if (!kept_) {
    kept_unsupported_ = true;
    log_.Info("render: no render targets; every frame is drawn whole");
    return nullptr;
  }
  // Copied onto the target texel for pixel: plain sampling shows the same and fills faster.
  SDL_SetTextureBlendMode(kept_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(kept_.get(), SDL_ScaleModeNearest);
  kept_size_ = size;
  *fresh = true;
  return kept_.get();
}

void SdlRenderer::DrawBatches(const SDL_Rect* area) {
  // A first quad that is opaque and covers the whole target (a full-screen background) makes
  // the clear needless.
  if (!shown_.coveredByFirstQuad) {
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    if (area == nullptr) {
      SDL_RenderClear(renderer_.get());
    } else {
      // Clearing ignores the clip rectangle; filling does not. Opaque black needs no blending.
      SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(renderer_.get(), area);
      SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    }
  }
  for (const Batch& b : shown_.batches) {
    if (b.texture != nullptr)
      SDL_SetTextureBlendMode(b.texture, b.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_.get(), b.texture, shown_.vertices.data() + b.firstVertex,
                       b.vertexCount, shown_.indices.data() + b.firstIndex, b.indexCount);
  }
}

void SdlRenderer::DrawShown(const std::optional<SDL_Rect>& damage) {
  bool fresh = false;
  SDL_Texture* kept = KeptPicture(&fresh);
  const float area = output_.x * output_.y;
  const bool small = damage && damage->w * damage->h * 2 <= area;
  if (kept == nullptr || !small) {
    // Redrawing most of the picture in the kept one and copying that to the target costs more
    // than drawing it whole straight onto the target (on a CPU rasteriser the kept picture made
    // a busy frame a third dearer); the kept picture is then behind, and made whole again by the
    // next frame that changes only a little.
    DrawBatches(nullptr);
    kept_current_ = false;
    return;
  }
  if (fresh || !kept_current_ || damage->w > 0) {
    SDL_SetRenderTarget(renderer_.get(), kept);
    if (fresh || !kept_current_) {
      DrawBatches(nullptr);
    } else {
      SDL_RenderSetClipRect(renderer_.get(), &*damage);
      DrawBatches(&*damage);
      SDL_RenderSetClipRect(renderer_.get(), nullptr);
    }
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    kept_current_ = true;
  }
  SDL_RenderCopy(renderer_.get(), kept, nullptr, nullptr);
}

void SdlRenderer::Present() {
  if (!surface_ && present_)
    SDL_RenderPresent(renderer_.get());
  present_ = false;
}

void SdlRenderer::DrawNode(const engine::GameObject& object, float alpha) {
  if (!object.activeSelf() || object.destroyed())
    return;
  if (const auto* group = object.GetComponent<engine::FadeGroup>())
    alpha *= group->alpha;
  if (alpha <= 0.0f)
    return;  // nothing below can show
  if (const auto* image = object.GetComponent<engine::Image>()) {
    DrawImage(*image, alpha);
  } else if (const auto* raw = object.GetComponent<engine::RawImage>()) {
    DrawRawImage(*raw, alpha);
  } else if (const auto* label = object.GetComponent<engine::TextLabel>()) {
    DrawLabel(*label, alpha);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i)
    DrawNode(*object.child(i), alpha);
}

void SdlRenderer::DrawQuad(const engine::GameObject& node, float x0, float y0, float x1, float y1,
                           SDL_Texture* texture, CachedTexture* cached, SDL_FPoint uv0,
                           SDL_FPoint uv1, SDL_Color color) {
  const engine::Affine& m = node.transform().localToWorld();
  const float screen_h = static_cast<float>(screen_.height());
  // World space has y up; the target has y down. Dropping z projects 3D turns orthographically.
  const auto corner = [&](float x, float y, float u, float v) {
    const engine::Vec3 p = m.Apply({x, y, 0.0f});
    return SDL_Vertex{{left_ + p.x * scale_, top_ + (screen_h - p.y) * scale_}, color, {u, v}};
  };
  const SDL_Vertex quad[4] = {corner(x0, y1, uv0.x, uv0.y), corner(x1, y1, uv1.x, uv0.y),
                              corner(x1, y0, uv1.x, uv1.y), corner(x0, y0, uv0.x, uv1.y)};
  // What cannot show is not handed on: a burst's faded and far-flung confetti is a third of
  // its pieces.
  if (color.a == 0 || OutsideTarget(quad, output_))
    return;
  // Art is rasterised at the size it is drawn, so most pictures land on the screen texel for
  // pixel, where plain sampling looks the same as smooth sampling and fills about a third
  // faster on a CPU rasteriser. A picture once drawn scaled or turned is smoothed from then on.
  // An opaque picture drawn without transparency needs no blending, which halves the cost of a
  // full-screen background there.
  bool opaque = false;
  if (cached != nullptr) {
    if (!cached->smooth &&
        !CoversTexelForPixel(quad, (uv1.x - uv0.x) * static_cast<float>(cached->width),
                             (uv1.y - uv0.y) * static_cast<float>(cached->height))) {
      cached->smooth = true;
      changed_ = true;
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    opaque = cached->opaque && color.a == 255;
  }
  if (gathering_.vertices.empty())
    gathering_.coveredByFirstQuad = opaque && CoversTarget(quad, output_);
  // Quads in a row that share a texture go to SDL as one call: a confetti burst or a crowd of
  // ants is then a handful of draw calls instead of thousands.
  std::vector<SDL_Vertex>& vertices = gathering_.vertices;
  if (vertices.size() > batch_first_vertex_ &&
      (texture != batch_texture_ || opaque != batch_opaque_))
    FlushBatch();
  batch_texture_ = texture;
  batch_opaque_ = opaque;
  // Indices count from the batch's first vertex.
  const int first = static_cast<int>(vertices.size() - batch_first_vertex_);
  vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
  gathering_.indices.insert(gathering_.indices.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
}

void SdlRenderer::FlushBatch() {
  const std::size_t vertex_end = gathering_.vertices.size();
  const std::size_t index_end = gathering_.indices.size();
  if (vertex_end == batch_first_vertex_)
    return;
  gathering_.batches.push_back({batch_texture_, batch_opaque_, batch_first_vertex_,
                                static_cast<int>(vertex_end - batch_first_vertex_),
                                batch_first_index_,
                                static_cast<int>(index_end - batch_first_index_)});
  batch_first_vertex_ = vertex_end;
  batch_first_index_ = index_end;
}

void SdlRenderer::DrawImage(const engine::Image& image, float alpha) {
  const engine::Transform& t = image.transform();
  const engine::Vec2 size = t.size();
  const engine::Vec2 pivot = t.pivot();
  float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  float x1 = x0 + size.x, y1 = y0 + size.y;
  SDL_FPoint uv0{0, 0}, uv1{1, 1};
  CachedTexture* cached = nullptr;
  if (image.sprite) {
    const engine::Sprite& sprite = *image.sprite;
    cached = TextureFor(sprite.texture);
    if (cached == nullptr)
      return;
    if (sprite.width > 0 && sprite.height > 0) {
      const float tw = static_cast<float>(sprite.texture->width());
      const float th = static_cast<float>(sprite.texture->height());
      uv0 = {sprite.x / tw, sprite.y / th};
      uv1 = {(sprite.x + sprite.width) / tw, (sprite.y + sprite.height) / th};
    }
    const engine::Vec2 art = sprite.nativeSize;
    if (image.cover && art.x > 0 && art.y > 0 && size.x > 0 && size.y > 0) {
      // Keep the part of the sprite that has the rect's shape, centred.
      const float keep = (size.x / size.y) / (art.x / art.y);
      if (keep < 1.0f) {
        const float cut = (uv1.x - uv0.x) * (1.0f - keep) / 2.0f;
        uv0.x += cut;
        uv1.x -= cut;
      } else {
        const float cut = (uv1.y - uv0.y) * (1.0f - 1.0f / keep) / 2.0f;
        uv0.y += cut;
        uv1.y -= cut;
      }
    }
  }
  if (image.type == engine::ImageType::kFilled) {
    const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f)
      return;
    if (image.fillMethod == engine::FillMethod::kVertical) {
      // Fills from the bottom: texture rows run from the top down.
      y1 = y0 + (y1 - y0) * f;
      uv0.y = uv1.y - (uv1.y - uv0.y) * f;
    } else {
      x1 = x0 + (x1 - x0) * f;
      uv1.x = uv0.x + (uv1.x - uv0.x) * f;
    }
  }
  DrawQuad(image.gameObject(), x0, y0, x1, y1, cached ? cached->texture.get() : nullptr, cached,
           uv0, uv1, Tint(image.color, alpha));
}

void SdlRenderer::DrawRawImage(const engine::RawImage& image, float alpha) {
  CachedTexture* cached = TextureFor(image.texture);
  if (cached == nullptr)
    return;
  const engine::Transform& t = image.transform();
  const engine::Vec2 size = t.size();
  const engine::Vec2 pivot = t.pivot();
  const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  DrawQuad(image.gameObject(), x0, y0, x0 + size.x, y0 + size.y, cached->texture.get(), cached,
           {0, 0}, {1, 1}, Tint(image.color, alpha));
}

void SdlRenderer::DrawLabel(const engine::TextLabel& label, float alpha) {
  if (label.text.empty() || label.fontSize <= 0)
    return;
  const engine::Transform& t = label.transform();
  // Rasterise at the size the text will have on the target, so it stays crisp.
  const float units_to_pixels = std::abs(t.lossyScale().y) * pixelScale();
  const int pixel_size =
      std::max(1, static_cast<int>(std::lround(label.fontSize * units_to_pixels)));
  const float to_units = static_cast<float>(label.fontSize) / pixel_size;
  const engine::Vec2 size = t.size();
  const float ring = std::max(0.0f, label.outlineWidth);
  const FittedText& fitted =
      FitText(label, size.x - 2 * ring, size.y - 2 * ring, to_units, pixel_size);
  const int a = static_cast<int>(label.alignment);
  const int column = a % 3, row = a / 3;  // upper, middle, lower
  const auto rendered = text_.Render(fitted.text, fitted.pixelSize,
                                     column == 0   ? TextRenderer::LineAlign::kLeft
                                     : column == 1 ? TextRenderer::LineAlign::kCentre
                                                   : TextRenderer::LineAlign::kRight);
  if (!rendered)
    return;
  const float w = rendered->width * to_units;
  const float h = rendered->height * to_units;
  const engine::Vec2 pivot = t.pivot();
  const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
  const float x0 = column == 0   ? left + ring
                   : column == 1 ? left + (size.x - w) / 2
                                 : left + size.x - w - ring;
  const float y0 = row == 0   ? bottom + size.y - h - ring
                   : row == 1 ? bottom + (size.y - h) / 2
                              : bottom + ring;
  drawn_texts_.push_back({.label = &label,
                          .text = fitted.text,
                          .fontSize = static_cast<float>(fitted.pixelSize) * to_units,
                          .left = x0 - ring,
                          .bottom = y0 - ring,
                          .right = x0 + w + ring,
                          .top = y0 + h + ring,
                          .rectLeft = left,
                          .rectBottom = bottom,
                          .rectRight = left + size.x,
                          .rectTop = bottom + size.y});
  if (ring > 0.0f) {
    // The ring is the letters drawn again around a circle, under the letters themselves.
    const int steps = std::max(16, static_cast<int>(ring * 1.5f));
    const SDL_Color ring_colour = Tint(label.outlineColor, alpha);
    for (float r = ring; r > 0.0f; r -= std::max(ring / 2.0f, 2.0f)) {
      for (int k = 0; k < steps; ++k) {
        const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(steps);
        const float dx = r * std::cos(angle), dy = r * std::sin(angle);
        DrawQuad(label.gameObject(), x0 + dx, y0 + dy, x0 + w + dx, y0 + h + dy, rendered->texture,
                 nullptr, {0, 0}, {1, 1}, ring_colour);
      }
    }
  }
  DrawQuad(label.gameObject(), x0, y0, x0 + w, y0 + h, rendered->texture, nullptr, {0, 0}, {1, 1},
           Tint(label.color, alpha));
}

namespace {

int LineCount(const std::string& text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

std::string SdlRenderer::WrapText(const std::string& text, int pixel_size, float width) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line;
    std::size_t word_start = start;
    while (word_start < end) {
      std::size_t space = text.find(' ', word_start);
      if (space == std::string::npos || space > end)
        space = end;
      const std::string word = text.substr(word_start, space - word_start);
      const std::string joined = line.empty() ? word : line + " " + word;
      if (!line.empty() && static_cast<float>(text_.Measure(joined, pixel_size)) > width) {
        out += line + "\n";
        line = word;
      } else {
        line = joined;
      }
      word_start = space + 1;
    }
    out += line;
    if (end < text.size())
      out += "\n";
    start = end + 1;
  }
  return out;
}

const SdlRenderer::FittedText& SdlRenderer::FitText(const engine::TextLabel& label, float width,
                                                    float height, float to_units, int pixel_size) {
  const std::string& text = label.text;
  if (label.overflow == engine::TextOverflow::kOverflow || width <= 0.0f) {
    unfitted_ = {text, pixel_size};
    return unfitted_;
  }
  // Widths and heights in pixels of the target from here on.
  const float w = width / to_units;
  const float h = height / to_units;
  const int floor_size = std::min(
      pixel_size, std::max(1, static_cast<int>(std::lround(label.minFontSize / to_units))));
  const FitKey key{
      text,       label.overflow, static_cast<int>(std::floor(w)), static_cast<int>(std::floor(h)),
      pixel_size, floor_size};
  if (auto it = fits_.find(key); it != fits_.end())
    return it->second;
  if (fits_.size() > kMaxFits)
    fits_.clear();

  const auto fits = [&](const std::string& candidate, int size) {
    return static_cast<float>(text_.Measure(candidate, size)) <= w &&
           (h <= 0.0f || static_cast<float>(text_.Height(LineCount(candidate), size)) <= h);
  };
  // The next size to try: at once as small as the measured overshoot says, and at least one
  // smaller, but never under the floor.
  const auto smaller = [&](const std::string& candidate, int size) {
    float ratio = w / std::max(1.0f, static_cast<float>(text_.Measure(candidate, size)));
    if (h > 0.0f) {
      ratio = std::min(
          ratio, h / std::max(1.0f, static_cast<float>(text_.Height(LineCount(candidate), size))));
    }
    return std::max(floor_size,
                    std::min(size - 1, static_cast<int>(static_cast<float>(size) * ratio)));
  };
  FittedText out{text, pixel_size};
  if (label.overflow == engine::TextOverflow::kShrink) {
    while (out.pixelSize > floor_size && !fits(text, out.pixelSize))
      out.pixelSize = smaller(text, out.pixelSize);
  } else if (label.overflow == engine::TextOverflow::kWrap) {
    out.text = WrapText(text, out.pixelSize, w);
    while (out.pixelSize > floor_size && !fits(out.text, out.pixelSize)) {
      out.pixelSize =
          std::max(floor_size, std::min(smaller(out.text, out.pixelSize), out.pixelSize - 1));
      out.text = WrapText(text, out.pixelSize, w);
    }
  } else {
    // As tall as the rect allows, then cut to its width.
    while (out.pixelSize > floor_size && h > 0.0f &&
           static_cast<float>(text_.Height(LineCount(text), out.pixelSize)) > h)
      out.pixelSize = std::max(floor_size, out.pixelSize - 1);
    out.text = Ellipsised(text, out.pixelSize, w);
  }
  return fits_.emplace(key, std::move(out)).first->second;
}

std::string SdlRenderer::Ellipsised(const std::string& text, int pixel_size, float width) {
  const auto fits = [&](const std::string& candidate) {
    return static_cast<float>(text_.Measure(candidate, pixel_size)) <= width;
  };
  if (fits(text))
    return text;
  // The longest start of the text, cut between characters, that fits with the ellipsis.
  std::vector<std::size_t> cuts;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
      cuts.push_back(i);
  }
  const std::string kEllipsis = "\u2026";
  std::size_t lo = 0, hi = cuts.size();  // cuts[0, lo) fit
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (fits(text.substr(0, cuts[mid - 1]) + kEllipsis)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  if (lo == 0)
    return kEllipsis;
  std::string cut = text.substr(0, cuts[lo - 1]);
  while (!cut.empty() && cut.back() == ' ')
    cut.pop_back();
  return cut + kEllipsis;
}

engine::TextureRef SdlRenderer::ReadPixels(int x, int y, int width, int height) {
  auto out = std::make_shared<engine::Texture>(std::max(width, 0), std::max(height, 0),
                                               engine::PixelFormat::kRgb24);
  if (width <= 0 || height <= 0)
    return out;
  // A shown frame leaves the back buffer undefined, and a skipped one drew nothing: the last
  // frame is put there again before it is read.
  if (kept_ && kept_current_) {
    SDL_RenderCopy(renderer_.get(), kept_.get(), nullptr, nullptr);
  } else {
    DrawBatches(nullptr);
  }
  // The logical rectangle (origin bottom left) in the target's pixels.
  const int top = screen_.height() - y - height;
  SDL_Rect physical{static_cast<int>(std::lround(left_ + x * scale_)),
                    static_cast<int>(std::lround(top_ + top * scale_)),
                    std::max(1, static_cast<int>(std::lround(width * scale_))),
                    std::max(1, static_cast<int>(std::lround(height * scale_)))};
  const SDL_Point out_size = outputSize();
  SDL_Rect bounds{0, 0, out_size.x, out_size.y};
  if (!SDL_IntersectRect(&physical, &bounds, &physical))
    return out;
  SurfaceHandle read(
      SDL_CreateRGBSurfaceWithFormat(0, physical.w, physical.h, 24, SDL_PIXELFORMAT_RGB24));
  if (!read || SDL_RenderReadPixels(renderer_.get(), &physical, SDL_PIXELFORMAT_RGB24, read->pixels,
                                    read->pitch) != 0) {
    log_.Warning(std::string("render: cannot read the screen: ") + SDL_GetError());
    return out;
  }
  // Resample to the logical size that was asked for (nearest pixel).
  const auto* src = static_cast<const Uint8*>(read->pixels);
  std::uint8_t* dst = out->pixels().data();
  for (int row = 0; row < height; ++row) {
    const int sr = std::min(physical.h - 1, row * physical.h / height);
    for (int col = 0; col < width; ++col) {
      const int sc = std::min(physical.w - 1, col * physical.w / width);
      const Uint8* p = src + sr * read->pitch + sc * 3;
      std::uint8_t* q = dst + (static_cast<std::size_t>(row) * width + col) * 3;
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
    }
  }
  out->Apply();
  return out;
}

}  // namespace sdl
