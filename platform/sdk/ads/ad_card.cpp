// The scene objects of a shown house ad.
#include "platform/sdk/ads/ad_card.h"

#include <algorithm>
#include <utility>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"

namespace ads {

namespace {

constexpr engine::Color kCardColour = engine::Color::FromBytes(255, 214, 90);
constexpr engine::Color kCloseColour = engine::Color::FromBytes(230, 70, 60);
constexpr engine::Color kTextColour = engine::Color::FromBytes(60, 40, 20);
// Canvas units per point, so a standard banner spans most of the 1080-wide reference.
constexpr float kUnitsPerPoint = 3.0f;

void Stretch(engine::Transform& t) {
  t.SetAnchors({0, 0}, {1, 1});
  t.SetSizeDelta({0, 0});
  t.SetAnchoredPosition({0, 0});
}

engine::GameObject& MakeRoot() {
  engine::GameObject& root = engine::Engine::Current().scene().CreateObject(kCardObjectName);
  root.AddComponent<engine::Canvas>();
  return root;
}

void AddLabel(engine::GameObject& parent, const std::string& text, int font_size) {
  engine::GameObject& label = parent.AddChild("label");
  Stretch(label.transform());
  auto& t = label.AddComponent<engine::TextLabel>();
  t.text = text;
  t.fontSize = font_size;
  t.color = kTextColour;
}

// The close button sits in the top-right corner of `parent`.
void AddCloseButton(engine::GameObject& parent, const NetworkSettings& settings, float side,
                    const engine::Ref<engine::GameObject>& card, std::function<void()> on_close) {
  engine::GameObject& close = parent.AddChild(kCloseButtonName);
  engine::Transform& t = close.transform();
  t.SetAnchors({1, 1}, {1, 1});
  t.SetPivot({1, 1});
  t.SetSizeDelta({side, side});
  t.SetAnchoredPosition({-side / 4, -side / 4});
  auto& image = close.AddComponent<engine::Image>();
  image.sprite = settings.closeSprite;
  if (!settings.closeSprite) {
    image.color = kCloseColour;
    AddLabel(close, "X", static_cast<int>(side / 2));
  }
  close.AddComponent<engine::Button>().AddListener([card, on_close = std::move(on_close)] {
    RemoveCard(card);
    if (on_close)
      on_close();
  });
}

}  // namespace

engine::Ref<engine::GameObject> BuildFullScreenCard(const NetworkSettings& settings,
                                                    std::function<void()> on_close) {
  engine::GameObject& root = MakeRoot();
  const engine::Ref<engine::GameObject> ref = root.ref();

  // The backdrop is a press target without a handler: presses stop here and reach nothing.
  engine::GameObject& backdrop = root.AddChild("backdrop");
  Stretch(backdrop.transform());
  backdrop.AddComponent<engine::Image>().color = engine::Color::FromBytes(0, 0, 0, 170);

  engine::GameObject& card = root.AddChild("card");
  card.transform().SetSizeDelta({900, 1300});
  auto& image = card.AddComponent<engine::Image>();
  image.sprite = settings.cardSprite;
  if (!settings.cardSprite) {
    image.color = kCardColour;
    AddLabel(card, settings.cardText, 80);
  }
  AddCloseButton(card, settings, 120, ref, std::move(on_close));
  return ref;
}

engine::Ref<engine::GameObject> BuildBannerCard(const NetworkSettings& settings, AdSize size,
                                                AdPosition position,
                                                std::function<void()> on_close) {
  engine::GameObject& root = MakeRoot();
  const engine::Ref<engine::GameObject> ref = root.ref();

  engine::Vec2 anchor{0.5f, 0.5f};
  switch (position) {
    case AdPosition::kTop:
      anchor = {0.5f, 1};
      break;
    case AdPosition::kBottom:
      anchor = {0.5f, 0};
      break;
    case AdPosition::kTopLeft:
      anchor = {0, 1};
      break;
    case AdPosition::kTopRight:
      anchor = {1, 1};
      break;
    case AdPosition::kBottomLeft:
      anchor = {0, 0};
      break;
    case AdPosition::kBottomRight:
      anchor = {1, 0};
      break;
    case AdPosition::kCenter:
      break;
  }
  const float width = root.transform().width();
  const float scale = std::min(kUnitsPerPoint, width / static_cast<float>(std::max(size.width, 1)));
  engine::GameObject& strip = root.AddChild("banner");
  engine::Transform& t = strip.transform();
  t.SetAnchors(anchor, anchor);
  t.SetPivot(anchor);
  t.SetSizeDelta({size.width * scale, size.height * scale});
  t.SetAnchoredPosition({0, 0});
  strip.AddComponent<engine::Image>().color = kCardColour;
  AddLabel(strip, settings.cardText, static_cast<int>(size.height * scale / 3));
  AddCloseButton(strip, settings, size.height * scale * 0.6f, ref, std::move(on_close));
  return ref;
}

void RemoveCard(const engine::Ref<engine::GameObject>& card) {
  if (engine::GameObject* object = card.get(); object != nullptr && object->scene() != nullptr)
    object->scene()->Destroy(*object);
}

}  // namespace ads
