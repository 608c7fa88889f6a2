// The saving note: a plate with the reason in two lines near the top of the screen, which holds
// for a moment, fades out and removes itself (the share sheet's toast does the fading).
#include "app/saving_notice.h"

#include <string>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/locale/translator.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/passive_overlay.h"
#include "platform/engine/ui/text_label.h"
#include "platform/sdk/share/share_toast.h"

namespace app {

namespace {

constexpr float kHoldSeconds = 6.0f;
constexpr float kFadeSeconds = 0.6f;
constexpr float kLineHeight = 64.0f;

void Line(engine::GameObject& plate, const std::string& text, float y) {
  engine::GameObject& line = plate.AddChild("Line");
  engine::Transform& rect = line.transform();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({900, kLineHeight});
  rect.SetAnchoredPosition({0, y});
  auto& label = line.AddComponent<engine::TextLabel>();
  label.text = text;
  label.fontSize = 46;
  label.overflow = engine::TextOverflow::kShrink;
  label.color = engine::Color::FromBytes(255, 248, 230);
}

}  // namespace

void ShowSavingNotice(engine::Engine& engine) {
  const std::string& original = engine.store().notSaving();
  if (original.empty())
    return;
  engine.events().Emit("saving_off", {{"reason", original}});
  const std::string reason = engine::Translate(original);

  engine::GameObject& root = engine::CreatePassiveOverlay(engine.scene(), "SavingNote");
  engine::GameObject& plate = root.AddChild("Plate");
  engine::Transform& rect = plate.transform();
  rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({960, 2 * kLineHeight + 50});
  rect.SetAnchoredPosition({0, -150});
  auto& backing = plate.AddComponent<engine::Image>();
  backing.color = engine::Color::FromBytes(40, 30, 20, 220);
  backing.raycastTarget = false;
  // Each reason reads "what is wrong, so what happens": one line each.
  const std::size_t comma = reason.find(", ");
  if (comma == std::string::npos) {
    Line(plate, reason, 0);
  } else {
    Line(plate, reason.substr(0, comma + 1), kLineHeight / 2);
    Line(plate, reason.substr(comma + 2), -kLineHeight / 2);
  }
  auto& fade = root.AddComponent<share::ShareToast>();
  fade.holdSeconds = kHoldSeconds;
  fade.fadeSeconds = kFadeSeconds;
}

}  // namespace app
