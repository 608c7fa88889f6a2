// Shorthands the scene uses to place rects, pictures, labels and buttons: data in code that
// reads as a layout.
#pragma once

#include <utility>

#include "game/shell/words.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

namespace layout {

inline const engine::Color kInk = engine::Color::FromBytes(74, 38, 18);
inline const engine::Color kCream = engine::Color::FromBytes(255, 248, 230);
inline const engine::Color kWhite = engine::Color::FromBytes(255, 255, 255);
inline const engine::Color kCountdownFill = engine::Color::FromBytes(200, 30, 40);
inline const engine::Color kCountdownRing = engine::Color::FromBytes(255, 255, 255);

inline engine::GameObject& Place(engine::GameObject& parent, const char* name,
                                 engine::Vec2 anchor_min, engine::Vec2 anchor_max,
                                 engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& o = parent.AddChild(name);
  engine::Transform& t = o.transform();
  t.SetAnchors(anchor_min, anchor_max);
  t.SetPivot(pivot);
  t.SetSizeDelta(size);
  t.SetAnchoredPosition(position);
  return o;
}

inline engine::GameObject& Stretched(engine::GameObject& parent, const char* name) {
  return Place(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

inline engine::GameObject& Centred(engine::GameObject& parent, const char* name,
                                   engine::Vec2 position, engine::Vec2 size) {
  return Place(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// An image of `sprite`, at its native size unless told otherwise. Without its picture an image
// still shows where it is, as a soft block.
inline engine::Image& Picture(engine::GameObject& object, const engine::SpriteRef& sprite,
                              bool native = true) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = sprite;
  if (native && sprite)
    image.SetNativeSize();
  if (!sprite)
    image.color = engine::Color::FromBytes(255, 255, 255, 90);
  return image;
}

inline engine::TextLabel& Label(
    engine::GameObject& object, int size, engine::Color color,
    engine::TextAlignment align = engine::TextAlignment::kMiddleCenter) {
  auto& label = object.AddComponent<engine::TextLabel>();
  label.fontSize = size;
  label.color = color;
  label.alignment = align;
  // Words of every language must stay inside their rect.
  label.overflow = engine::TextOverflow::kShrink;
  return label;
}

// A label that shows `word` (in the sources' language) in the language in use.
inline engine::TextLabel& WordLabel(
    engine::GameObject& object, int size, engine::Color color, const char* word,
    engine::TextAlignment align = engine::TextAlignment::kMiddleCenter) {
  return SetWords(Label(object, size, color, align), word);
}

// Where a button's word sits on its word-free art, in the art's own units (as its SVG's
// viewBox: x right, y down), and how the art would have drawn it: white letters in a ring of
// the art's rim colour.
struct ArtWordStyle {
  engine::Vec2 art;       // the viewBox's size
  engine::Vec2 from, to;  // the corners of the word's box
  int size;               // font size, in the art's units
  engine::Color ring;
  float ringWidth;  // in the art's units
};

// The word over a button's art, scaled with the button's rect (`scale`: canvas units per art
// unit).
inline engine::TextLabel& ArtWord(engine::GameObject& button, const char* word,
                                  const ArtWordStyle& style, float scale = 1.0f) {
  const engine::Vec2 min{style.from.x / style.art.x, 1.0f - style.to.y / style.art.y};
  const engine::Vec2 max{style.to.x / style.art.x, 1.0f - style.from.y / style.art.y};
  engine::TextLabel& label =
      WordLabel(Place(button, "Word", min, max, {0.5f, 0.5f}, {0, 0}, {0, 0}),
                static_cast<int>(static_cast<float>(style.size) * scale), kWhite, word);
  label.outlineColor = style.ring;
  label.outlineWidth = style.ringWidth * scale;
  return label;
}

// The menu background over the whole panel, or a plain meadow green without its art. It takes
// the presses that no button takes, as the home ants need.
inline void Backdrop(engine::GameObject& panel, const engine::SpriteRef& art) {
  engine::Image& image = Picture(Stretched(panel, "Background"), art, false);
  image.color = art ? engine::Color{} : engine::Color::FromBytes(150, 200, 110);
  image.cover = true;
}

// A button's picture at its native size; without the art the button shows its word instead.
inline void ArtButton(engine::GameObject& button, const engine::SpriteRef& art, const char* word,
                      int font) {
  Picture(button, art);
  if (!art)
    WordLabel(Stretched(button, "Text"), font, kInk, word);
}

template <class Handler>
engine::Button& ButtonOn(engine::GameObject& object, Handler handler) {
  auto& button = object.AddComponent<engine::Button>();
  button.AddListener(std::move(handler));
  return button;
}

}  // namespace layout
