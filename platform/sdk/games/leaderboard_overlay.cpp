// Builds the leaderboard overlay from engine widgets and closes it on its button or the back key.
#include "platform/sdk/games/leaderboard_overlay.h"

#include <algorithm>
#include <utility>

#include "platform/engine/core/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

namespace games {

namespace {

constexpr engine::Color kBackdrop = engine::Color::FromBytes(0, 0, 0, 170);
constexpr engine::Color kCard = engine::Color::FromBytes(255, 250, 240);
constexpr engine::Color kInk = engine::Color::FromBytes(74, 38, 18);
constexpr engine::Color kBand = engine::Color::FromBytes(255, 210, 74);
constexpr engine::Color kTappable = engine::Color::FromBytes(255, 214, 130);
constexpr engine::Color kTappableEdge = engine::Color::FromBytes(214, 130, 30);
constexpr engine::Color kButton = engine::Color::FromBytes(234, 90, 72);
constexpr engine::Color kButtonInk = engine::Color::FromBytes(255, 255, 255);

// The card fits a 1080 x 1920 canvas with room to spare; the overlay's canvas keeps that
// whole rect on screen at every shape.
constexpr engine::Vec2 kCardSize{900, 1300};
constexpr float kTitleY = 520;
constexpr float kFirstLineY = 285;
constexpr float kLineStep = 80;
constexpr float kLineWidth = 760;
constexpr float kValueWidth = 200;
constexpr float kArrowSide = 60;
constexpr float kPictureSide = 66;
constexpr float kFooterY = -505;
constexpr float kCloseSide = 140;
constexpr float kCloseInset = 30;  // from the card's top and right edges
constexpr std::size_t kMaxLines = 10;

engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vec2 size,
                          engine::Vec2 position) {
  engine::GameObject& child = parent.AddChild(std::move(name));
  child.transform().SetSizeDelta(size);
  child.transform().SetAnchoredPosition(position);
  return child;
}

engine::TextLabel& Label(engine::GameObject& object, std::string text, int size,
                         engine::Color color,
                         engine::TextOverflow overflow = engine::TextOverflow::kShrink) {
  auto& label = object.AddComponent<engine::TextLabel>();
  label.text = std::move(text);
  label.fontSize = size;
  label.color = color;
  label.overflow = overflow;
  return label;
}

void Stretch(engine::GameObject& object) {
  object.transform().SetAnchors({0, 0}, {1, 1});
  object.transform().SetSizeDelta({0, 0});
}

}  // namespace

engine::Ref<LeaderboardOverlay> LeaderboardOverlay::Open(OverlayContent content,
                                                         OpenBoard open_board, OverlayStyle style) {
  if (!engine::Engine::HasCurrent())
    return {};
  LeaderboardOverlay* made = nullptr;
  engine::Engine::Current().scene().Instantiate(kObjectName, [&](engine::GameObject& root) {
    auto& overlay = root.AddComponent<LeaderboardOverlay>();
    overlay.content_ = std::move(content);
    overlay.open_board_ = std::move(open_board);
    overlay.style_ = std::move(style);
    overlay.Build(root);
    made = &overlay;
  });
  return engine::Ref<LeaderboardOverlay>(made);
}

void LeaderboardOverlay::Build(engine::GameObject& root) {
  // Its own canvas, so the overlay fits the screen whatever the game's canvases do.
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.expand = true;  // the whole card stays on screen at any shape
  canvas.Fit(engine::Engine::Current().screen());

  engine::GameObject& backdrop = root.AddChild("Backdrop");
  Stretch(backdrop);
  backdrop.AddComponent<engine::Image>().color = kBackdrop;

  engine::GameObject& card = Child(root, "Card", kCardSize, {0, 0});
  auto& card_image = card.AddComponent<engine::Image>();
  card_image.sprite = style_.card;
  if (!style_.card)
    card_image.color = kCard;

  // The title stays clear of the close button in the corner on both sides, so it stays centred.
  Label(
      Child(card, "Title", {kCardSize.x - 2 * (kCloseSide + kCloseInset + 10), 120}, {0, kTitleY}),
      content_.title, 76, kInk);

  const std::size_t shown = std::min(content_.lines.size(), kMaxLines);
  const engine::Ref<LeaderboardOverlay> self(this);
  for (std::size_t i = 0; i < shown; ++i) {
    const OverlayLine& line = content_.lines[i];
    engine::GameObject& row =
        Child(card, "Line" + std::to_string(i + 1), {kLineWidth, kLineStep - 10},
              {0, kFirstLineY - kLineStep * static_cast<float>(i)});
    const bool tappable = !line.opensBoard.empty();
    if (line.marked || tappable) {
      // A band behind the line: the player's own line in gold; a line to tap is a raised
      // orange key with an arrow, like the game's buttons.
      engine::GameObject& band = row.AddChild("Band");
      Stretch(band);
      band.AddComponent<engine::Image>().color = line.marked ? kBand : kTappable;
      if (tappable) {
        engine::GameObject& edge = Child(band, "Edge", {kLineWidth, 8}, {0, 0});
        edge.transform().SetAnchors({0.5f, 0}, {0.5f, 0});
        edge.transform().SetPivot({0.5f, 0});
        auto& shade = edge.AddComponent<engine::Image>();
        shade.color = kTappableEdge;
        shade.raycastTarget = false;
        const std::string board = line.opensBoard;
        band.AddComponent<engine::Button>().AddListener([self, board] {
          if (self && self->open_board_)
            self->open_board_(board);
        });
      }
    }
    // Room at the right for the arrow of a line to tap, then for the value.
    const bool arrow = tappable && style_.openArrow;
    const float right = arrow ? kArrowSide + 20 : 0;
    if (arrow) {
      auto& image =
          Child(row, "Arrow", {kArrowSide, kArrowSide}, {kLineWidth / 2 - kArrowSide / 2 - 10, 0})
              .AddComponent<engine::Image>();
      image.sprite = style_.openArrow;
      image.raycastTarget = false;
    }
    const float left = line.picture ? kPictureSide + 20 : 0;
    if (line.picture) {
      auto& image = Child(row, "Picture", {kPictureSide, kPictureSide},
                          {-kLineWidth / 2 + kPictureSide / 2 + 10, 0})
                        .AddComponent<engine::Image>();
      image.sprite = line.picture;
      image.raycastTarget = false;
    }
    const float text_width =
        kLineWidth - 40 - left - right - (line.value.empty() ? 0 : kValueWidth + 20);
    // The text's own rect ends before the value, so a long name never runs into it.
    engine::GameObject& text = Child(row, "Text", {text_width, kLineStep - 10},
                                     {-(kLineWidth - text_width) / 2 + 20 + left, 0});
    Label(text, line.text, 50, kInk, engine::TextOverflow::kEllipsis).alignment =
        engine::TextAlignment::kMiddleLeft;
    if (!line.value.empty()) {
      Label(Child(row, "Value", {kValueWidth, kLineStep - 10},
                  {(kLineWidth - kValueWidth) / 2 - 20 - right, 0}),
            line.value, 50, kInk)
          .alignment = engine::TextAlignment::kMiddleRight;
    }
  }
  if (!content_.footer.empty())
    Label(Child(card, "Footer", {kCardSize.x - 140, 90}, {0, kFooterY}), content_.footer, 50, kInk);

  // The close button sits in the card's top-right corner, like the game's other cards.
  engine::GameObject& close = Child(card, "CloseButton", {kCloseSide, kCloseSide},
                                    {kCardSize.x / 2 - kCloseSide / 2 - kCloseInset,
                                     kCardSize.y / 2 - kCloseSide / 2 - kCloseInset});
  auto& close_image = close.AddComponent<engine::Image>();
  close_image.sprite = style_.closeButton;
  if (!style_.closeButton) {
    close_image.color = kButton;
    Label(Child(close, "Text", {kCloseSide, kCloseSide}, {0, 0}), "X", 70, kButtonInk);
  }
  close.AddComponent<engine::Button>().AddListener([self] {
    if (self)
      self->Close();
  });
}

void LeaderboardOverlay::Close() {
  engine::GameObject& root = gameObject();
  if (!root.destroyed() && root.scene() != nullptr)
    root.scene()->Destroy(root);
}

void LeaderboardOverlay::OnFrame() {
  if (engine::Engine::Current().input().backKeyDown())
    Close();
}

}  // namespace games
