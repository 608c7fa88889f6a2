// The share toast's layout and its fade, counted on the engine clock.
#include "platform/sdk/share/share_toast.h"

#include <algorithm>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/passive_overlay.h"
#include "platform/engine/ui/text_label.h"

namespace share {

engine::Ref<engine::GameObject> ShareToast::Show(const std::string& message, float holdSeconds,
                                                 float fadeSeconds) {
  if (!engine::Engine::HasCurrent())
    return {};
  engine::GameObject& root =
      engine::CreatePassiveOverlay(engine::Engine::Current().scene(), "ShareToast");

  engine::GameObject& plate = root.AddChild("Plate");
  engine::Transform& rect = plate.transform();
  rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  // Centred on its point, so the label that fills it is centred on the plate.
  rect.SetPivot({0.5f, 0.5f});
  // Room for three lines: the note, "Picture saved in" and where the picture went.
  rect.SetSizeDelta({960, 200});
  rect.SetAnchoredPosition({0, 320});
  auto& backing = plate.AddComponent<engine::Image>();
  backing.color = engine::Color::FromBytes(40, 30, 20, 210);
  backing.raycastTarget = false;

  engine::GameObject& text = plate.AddChild("Text");
  text.transform().SetAnchors({0, 0}, {1, 1});
  text.transform().SetSizeDelta({-40, 0});
  auto& label = text.AddComponent<engine::TextLabel>();
  label.text = message;
  label.fontSize = 36;
  label.overflow = engine::TextOverflow::kShrink;
  label.color = engine::Color::FromBytes(255, 248, 230);

  auto& toast = root.AddComponent<ShareToast>();
  toast.holdSeconds = holdSeconds;
  toast.fadeSeconds = fadeSeconds;
  return root.ref();
}

void ShareToast::OnFrame() {
  if (leaving_)
    return;
  elapsed_ += engine::Engine::Current().time().deltaTimeExact();
  auto* group = gameObject().GetComponent<engine::FadeGroup>();
  const double fading = elapsed_ - holdSeconds;
  if (fading <= 0.0)
    return;
  if (group != nullptr && fadeSeconds > 0.0f)
    group->alpha = static_cast<float>(std::clamp(1.0 - fading / fadeSeconds, 0.0, 1.0));
  if (fading >= fadeSeconds) {
    leaving_ = true;
    engine::Engine::Current().scene().Destroy(gameObject());
  }
}

}  // namespace share
