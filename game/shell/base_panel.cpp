// Panel transitions.
#include "game/shell/base_panel.h"

#include "game/shell/panel_controller.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween_system.h"

namespace Korvel {

// Opens and closes a panel by switching its game object, with an optional fade through a black
// overlay. TransitioanAnimation builds that overlay on first use and fades it out to reveal the
// panel; ClosePanelWithTransition fades the same overlay back in, then runs the caller's callback,
// closes this panel and opens the next through the PanelController. A panel that never built the
// overlay closes at once instead. A close request is remembered per activation, so repeated
// requests during the fade are ignored.
void BasePanel::Open() {
  gameObject().SetActive(true);
}

void BasePanel::Close() {
  gameObject().SetActive(false);
}

void BasePanel::TransitioanAnimation() {
  if (!BlackImage) {
    engine::GameObject& overlay = gameObject().AddChild("TransitionImage");
    engine::Transform& rect = overlay.transform();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    auto& image = overlay.AddComponent<engine::Image>();
    image.color = engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
    // Neither the image nor its group takes input, so presses still reach the panel while the
    // overlay lies over it.
    image.raycastTarget = false;
    auto& group = overlay.AddComponent<engine::FadeGroup>();
    group.blocksInput = false;
    BlackImage = engine::MakeRef(group);
  }
  // An overlay from an earlier opening is reused, so its alpha has to be set back to black before
  // each fade.
  BlackImage->alpha = 1.0f;
  tween::TweenSystem::Current().Fade(*BlackImage, 0.0f, halfTransitionTime).OnComplete([this] {
    OnCompleteTransition();
  });
}

// A request counts only in the activation it was made in. One stored at count 3 blocks further
// closes while the count is 3, but not once it is 4, so the flag needn't be cleared for the next
// opening.
bool BasePanel::ClosePending() const {
  return close_requested_ && close_requested_in_activation_ == activationCount();
}

void BasePanel::ClosePanelWithTransition(PanelId nextPanelToOpen,
                                         std::function<void()> CallbackFunc) {
  if (ClosePending())
    return;
  // This fallback has to come before the request is recorded: ClosePanelWithOutTransition checks
  // ClosePending itself and would otherwise return without closing.
  if (!BlackImage) {
    ClosePanelWithOutTransition(nextPanelToOpen, std::move(CallbackFunc));
    return;
  }
  close_requested_ = true;
  close_requested_in_activation_ = activationCount();
  tween::TweenSystem::Current()
      .Fade(*BlackImage, 1.0f, halfTransitionTime)
      .OnComplete([this, nextPanelToOpen, callback = std::move(CallbackFunc)] {
        // The callback runs under the fully black overlay, before the panel closes, and also when
        // there is no controller.
        if (callback)
          callback();
        PanelController* controller = PanelController::Instance();
        if (controller == nullptr)
          return;
        controller->ClosePanel(panelId);
        if (nextPanelToOpen != PanelId::None)
          controller->OpenPanel(nextPanelToOpen);
      });
}

// Does the same steps at once, callback first. It records no request, but gives way to a fade
// already under way, so the panel isn't closed twice.
void BasePanel::ClosePanelWithOutTransition(PanelId nextPanelToOpen,
                                            std::function<void()> CallbackFunc) {
  if (ClosePending())
    return;
  if (CallbackFunc)
    CallbackFunc();
  PanelController* controller = PanelController::Instance();
  if (controller == nullptr)
    return;
  controller->ClosePanel(panelId);
  if (nextPanelToOpen != PanelId::None)
    controller->OpenPanel(nextPanelToOpen);
}

}  // namespace Korvel
