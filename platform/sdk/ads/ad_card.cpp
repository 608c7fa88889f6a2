// The scene objects of a shown house ad.
#include "platform/sdk/ads/ad_card.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

namespace ads {

namespace {

constexpr engine::Color kCardColour = engine::Color::FromBytes(255, 214, 90);
constexpr engine::Color kCloseColour = engine::Color::FromBytes(230, 70, 60);
constexpr engine::Color kTextColour = engine::Color::FromBytes(74, 38, 18);
constexpr engine::Color kHeadingColour = engine::Color::FromBytes(255, 255, 255);
constexpr engine::Color kHeadingRing = engine::Color::FromBytes(160, 78, 14);
constexpr engine::Color kButtonRing = engine::Color::FromBytes(47, 127, 42);
// Canvas units per point, so a standard banner spans most of the 1080-wide reference.
constexpr float kUnitsPerPoint = 3.0f;

void Stretch(engine::Transform& t) {
  t.SetAnchors({0, 0}, {1, 1});
  t.SetSizeDelta({0, 0});
  t.SetAnchoredPosition({0, 0});
}

engine::GameObject& MakeRoot() {
  engine::GameObject& root = engine::Engine::Current().scene().CreateObject(kCardObjectName);
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.expand = true;  // the whole card stays on screen at any shape
  canvas.Fit(engine::Engine::Current().screen());
  return root;
}

engine::TextLabel& AddLabel(engine::GameObject& parent, const std::string& text, int font_size) {
  engine::GameObject& label = parent.AddChild("label");
  Stretch(label.transform());
  auto& t = label.AddComponent<engine::TextLabel>();
  t.text = text;
  t.fontSize = font_size;
  t.color = kTextColour;
  t.overflow = engine::TextOverflow::kShrink;
  return t;
}

// Words placed over the card art at `centre` (canvas units from the card's middle).
engine::TextLabel& CardWords(engine::GameObject& card, const char* name, const std::string& text,
                             engine::Vec2 centre, engine::Vec2 size, int font_size) {
  engine::GameObject& words = card.AddChild(name);
  words.transform().SetSizeDelta(size);
  words.transform().SetAnchoredPosition(centre);
  auto& t = words.AddComponent<engine::TextLabel>();
  t.text = text;
  t.fontSize = font_size;
  t.color = kTextColour;
  t.overflow = engine::TextOverflow::kShrink;
  return t;
}

// Closes the card when the back key goes down, as the close button would.
class BackKeyCloser : public engine::Component {
 public:
  std::function<void()> close;
  void OnFrame() override {
    if (close && engine::Engine::Current().input().backKeyDown())
      close();
  }
};

// The close button sits in the top-right corner of `parent`.
void AddCloseButton(engine::GameObject& parent, const NetworkSettings& settings, float side,
                    std::function<void()> close) {
  engine::GameObject& button = parent.AddChild(kCloseButtonName);
  engine::Transform& t = button.transform();
  t.SetAnchors({1, 1}, {1, 1});
  t.SetPivot({1, 1});
  t.SetSizeDelta({side, side});
  t.SetAnchoredPosition({-side / 4, -side / 4});
  auto& image = button.AddComponent<engine::Image>();
  image.sprite = settings.closeSprite;
  if (!settings.closeSprite) {
    image.color = kCloseColour;
    AddLabel(button, "X", static_cast<int>(side / 2));
  }
  button.AddComponent<engine::Button>().AddListener(std::move(close));
}

// Removes the card, then tells its ad; a second call (a tap and the back key in one frame)
// does nothing.
std::function<void()> Closer(const engine::Ref<engine::GameObject>& card,
                             std::function<void()> on_close) {
  auto done = std::make_shared<bool>(false);
  return [card, done, on_close = std::move(on_close)] {
    if (*done)
      return;
    *done = true;
    RemoveCard(card);
    if (on_close)
      on_close();
  };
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
  const std::function<void()> close = Closer(ref, std::move(on_close));
  if (settings.cardSprite) {
    // The art has no words; they go over its heading band, under its picture and on its
    // button, in the art's own white-on-brown lettering.
    engine::TextLabel& heading =
        CardWords(card, "heading", settings.cardText, {0, 462}, {720, 130}, 86);
    heading.color = kHeadingColour;
    heading.outlineColor = kHeadingRing;
    heading.outlineWidth = 7.0f;
    CardWords(card, "tagline", settings.cardTagline, {0, -408}, {780, 70}, 41);
    engine::TextLabel& word =
        CardWords(card, "button-word", settings.cardButtonText, {0, -518}, {400, 110}, 66);
    word.color = kHeadingColour;
    word.outlineColor = kButtonRing;
    word.outlineWidth = 6.0f;
    // The big button in the art is a real button: it closes the card like the close button.
    engine::GameObject& play = card.AddChild(kCardButtonName);
    play.transform().SetSizeDelta({448, 130});
    play.transform().SetAnchoredPosition({0, -518});
    play.AddComponent<engine::Image>().color = engine::Color{1, 1, 1, 0};
    play.AddComponent<engine::Button>().AddListener(close);
  } else {
    image.color = kCardColour;
    AddLabel(card, settings.cardText, 80);
  }
  AddCloseButton(card, settings, 120, close);
  root.AddComponent<BackKeyCloser>().close = close;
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
  AddCloseButton(strip, settings, size.height * scale * 0.6f, Closer(ref, std::move(on_close)));
  return ref;
}

void RemoveCard(const engine::Ref<engine::GameObject>& card) {
  if (engine::GameObject* object = card.get(); object != nullptr && object->scene() != nullptr)
    object->scene()->Destroy(*object);
}

}  // namespace ads
