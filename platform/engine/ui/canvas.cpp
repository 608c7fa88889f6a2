// Fitting the canvas to the screen.
#include "platform/engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/screen.h"

namespace engine {

// Derives one scale from the screen and reference sizes, then centres the canvas at a size that
// covers the screen once scaled.
void Canvas::OnCreated() {
  Fit(Engine::Current().screen());
}

void Canvas::Fit(const Screen& screen) {
  // A zero size would make the scale zero, and the size below divides by it.
  const float w = static_cast<float>(std::max(screen.width(), 1));
  const float h = static_cast<float>(std::max(screen.height(), 1));
  // Logarithms let opposite ratios cancel: 2160x960 against 1080x1920 gives 1 and -1, so a match
  // of 0.5 scales by 1.
  const float log_w = std::log2(w / referenceResolution.x);
  const float log_h = std::log2(h / referenceResolution.y);
  scale_factor_ = expand ? std::exp2(std::min(log_w, log_h))
                         : std::exp2(Lerp(log_w, log_h, matchWidthOrHeight));
  Transform& t = transform();
  t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  t.SetPivot({0.5f, 0.5f});
  t.SetSizeDelta({w / scale_factor_, h / scale_factor_});
  t.SetLocalScale({scale_factor_, scale_factor_, scale_factor_});
  t.SetLocalPosition({w / 2.0f, h / 2.0f, 0.0f});
}

}  // namespace engine
