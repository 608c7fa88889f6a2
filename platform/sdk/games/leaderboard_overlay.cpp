// Builds the leaderboard overlay from engine widgets and closes it on its button or the back key.
#include "platform/sdk/games/leaderboard_overlay.h"

#include <algorithm>
#include <utility>

#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"

namespace games {

namespace {

constexpr engine::Color kBackdrop = engine::Color::FromBytes(0, 0, 0, 170);
constexpr engine::Color kCard = engine::Color::FromBytes(255, 246, 222);
constexpr engine::Color kInk = engine::Color::FromBytes(74, 46, 26);
constexpr engine::Color kMarked = engine::Color::FromBytes(226, 104, 20);
constexpr engine::Color kButton = engine::Color::FromBytes(243, 156, 32);
constexpr engine::Color kButtonInk = engine::Color::FromBytes(255, 255, 255);

constexpr engine::Vec2 kCardSize{920, 1440};
constexpr float kTitleY = 600;
constexpr float kFirstLineY = 460;
constexpr float kLineStep = 92;
constexpr float kFooterY = -470;
constexpr float kCloseY = -600;
constexpr std::size_t kMaxLines = 10;

engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vec2 size,
                          engine::Vec2 position) {
  engine::GameObject& child = parent.AddChild(std::move(name));
  child.transform().SetSizeDelta(size);
  child.transform().SetAnchoredPosition(position);
  return child;
}

engine::TextLabel& Label(engine::GameObject& object, std::string text, int size,
                         engine::Color color) {
  auto& label = object.AddComponent<engine::TextLabel>();
  label.text = std::move(text);
  label.fontSize = size;
  label.color = color;
  return label;
}

}  // namespace

engine::Ref<LeaderboardOverlay> LeaderboardOverlay::Open(OverlayContent content,
                                                         OpenBoard open_board) {
  if (!engine::Engine::HasCurrent())
    return {};
  LeaderboardOverlay* made = nullptr;
  engine::Engine::Current().scene().Instantiate(kObjectName, [&](engine::GameObject& root) {
    auto& overlay = root.AddComponent<LeaderboardOverlay>();
    overlay.content_ = std::move(content);
    overlay.open_board_ = std::move(open_board);
    overlay.Build(root);
    made = &overlay;
  });
  return engine::Ref<LeaderboardOverlay>(made);
}

void LeaderboardOverlay::Build(engine::GameObject& root) {
  // Its own canvas, so the overlay fits the screen whatever the game's canvases do.
  root.AddComponent<engine::Canvas>();

  engine::GameObject& backdrop = root.AddChild("Backdrop");
  backdrop.transform().SetAnchors({0, 0}, {1, 1});
  backdrop.transform().SetSizeDelta({0, 0});
  backdrop.AddComponent<engine::Image>().color = kBackdrop;

  engine::GameObject& card = Child(root, "Card", kCardSize, {0, 0});
  card.AddComponent<engine::Image>().color = kCard;

  Label(Child(card, "Title", {kCardSize.x - 80, 120}, {0, kTitleY}), content_.title, 64, kInk);

  const std::size_t shown = std::min(content_.lines.size(), kMaxLines);
  for (std::size_t i = 0; i < shown; ++i) {
    const OverlayLine& line = content_.lines[i];
    engine::GameObject& row =
        Child(card, "Line" + std::to_string(i + 1), {kCardSize.x - 100, kLineStep - 8},
              {0, kFirstLineY - kLineStep * static_cast<float>(i)});
    engine::TextLabel& label = Label(row, line.text, 46, line.marked ? kMarked : kInk);
    label.alignment = engine::TextAlignment::kMiddleLeft;
    if (!line.opensBoard.empty()) {
      // The label alone takes no press; a clear image under it does.
      engine::GameObject& hit = row.AddChild("Hit");
      hit.transform().SetAnchors({0, 0}, {1, 1});
      hit.transform().SetSizeDelta({0, 0});
      hit.AddComponent<engine::Image>().color = engine::Color{1, 1, 1, 0};
      const engine::Ref<LeaderboardOverlay> self(this);
      const std::string board = line.opensBoard;
      hit.AddComponent<engine::Button>().AddListener([self, board] {
        if (self && self->open_board_)
          self->open_board_(board);
      });
    }
  }
  if (!content_.footer.empty())
    Label(Child(card, "Footer", {kCardSize.x - 100, 90}, {0, kFooterY}), content_.footer, 46,
          kMarked);

  engine::GameObject& close = Child(card, "CloseButton", {420, 120}, {0, kCloseY});
  close.AddComponent<engine::Image>().color = kButton;
  const engine::Ref<LeaderboardOverlay> self(this);
  close.AddComponent<engine::Button>().AddListener([self] {
    if (self)
      self->Close();
  });
  Label(Child(close, "Text", {420, 120}, {0, 0}), "Close", 52, kButtonInk);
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
