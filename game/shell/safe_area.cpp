// Fitting a rect to the safe area.
#include "game/shell/safe_area.h"

#include "platform/engine/core/engine.h"

// Expresses the screen's safe area as anchor fractions for this object's own rect, on each
// activation.
void SafeArea::OnCreated() {
  rectTransform = &transform();
}

void SafeArea::OnActivated() {
  FitArea();
}

void SafeArea::FitArea() {
  if (rectTransform == nullptr)
    rectTransform = &transform();
  const engine::Screen& screen = engine::Engine::Current().screen();
  const auto width = static_cast<float>(screen.width());
  const auto height = static_cast<float>(screen.height());
  const engine::ScreenRect area = screen.safeArea();
  // On a screen 2000 high, an area at y 100 with height 1800 gives anchors from 0.05 to 0.95.
  rectTransform->SetAnchors({area.x / width, area.y / height},
                            {(area.x + area.width) / width, (area.y + area.height) / height});
}
