// Laying out the top bar.
#include "game/shell/up_part.h"

#include <algorithm>

#include "game/shell/panel_controller.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/canvas.h"

namespace {

// Inset of each score half towards the middle, in canvas units at the design width.
constexpr float kHalfInset = 50.0f;
// On screens wider than 9 : 16 the bar stops growing at this width and stays centred, so its
// halves and pause button stay as tall as the bar's strip at the top of the screen.
constexpr float kMaxBarWidth = 1200.0f;

struct CanvasWidths {
  float canvas;
  float reference;
};

// Without a panel controller the canvas is the screen at scale 1.
CanvasWidths MeasureCanvas() {
  const auto screen_width = static_cast<float>(engine::Engine::Current().screen().width());
  const Korvel::PanelController* controller = Korvel::PanelController::Instance();
  if (controller == nullptr)
    return {screen_width, screen_width};
  const engine::Canvas* canvas = controller->GetCanvas();
  const float width = std::min(controller->GetCanvasWidth(), kMaxBarWidth);
  return {width, canvas != nullptr ? canvas->referenceResolution.x : width};
}

void SetLocalX(engine::Transform& node, float x) {
  node.SetLocalPosition({x, node.localPosition().y, 0.0f});
}

}  // namespace

void UpPart::OnFirstFrame() {
  InitializeSize();
}

void UpPart::InitializeSize() {
  engine::Image* left = scoreLeft.get();
  engine::Image* pause = buttonPause.get();
  engine::Image* right = scoreRight.get();
  if (left == nullptr || pause == nullptr || right == nullptr)
    return;
  engine::Transform& left_rect = left->transform();
  engine::Transform& pause_rect = pause->transform();
  engine::Transform& right_rect = right->transform();

  left->SetNativeSize();
  const engine::Vec2 native = left_rect.size();
  const float ratio = native.x > 0.0f ? native.y / native.x : 0.0f;
  const CanvasWidths widths = MeasureCanvas();
  const float half = widths.canvas / 2.0f;

  // First fit the halves around the pause button as it is, then make the button as tall as
  // the halves and fit them again, so the three fill the width exactly.
  const float first_width = half - pause_rect.width() / 2.0f;
  left_rect.SetSize({first_width, ratio * first_width});
  right_rect.SetSize({first_width, ratio * first_width});
  const float side = left_rect.height();
  pause_rect.SetSize({side, side});
  const float width = half - pause_rect.width() / 2.0f;
  left_rect.SetSize({width, ratio * width});
  right_rect.SetSize({width, ratio * width});

  const float inset =
      widths.reference > 0.0f ? widths.canvas / widths.reference * kHalfInset : kHalfInset;
  SetLocalX(left_rect, inset - pause_rect.width() / 2.0f);
  SetLocalX(right_rect, pause_rect.width() / 2.0f - inset);
}
