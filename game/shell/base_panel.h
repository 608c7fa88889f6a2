// The base of every screen: a panel shows itself by fading its black overlay out, and leaves by
// fading it in, closing itself and opening the next panel by id.
#pragma once

#include <functional>

#include "game/shell/enums.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/pointer_handler.h"

namespace Korvel {

class BasePanel : public engine::Component, public engine::PointerHandler {
 public:
  PanelId panelId = PanelId::DefaultPanel;
  float halfTransitionTime = 0.3f;
  // The black overlay, made on the first fade from black.
  engine::Ref<engine::FadeGroup> BlackImage;

  void OnActivated() override { TransitioanAnimation(); }
  virtual void OnCompleteTransition() {}
  void OnDeactivated() override {}
  virtual void Open();
  virtual void Close();

  // The fade from black; OnCompleteTransition runs when it ends.
  void TransitioanAnimation();
  // Fade to black, run the callback, close this panel and open `nextPanelToOpen` (unless None).
  void ClosePanelWithTransition(PanelId nextPanelToOpen, std::function<void()> CallbackFunc = {});
  // The same at once, without the fade.
  void ClosePanelWithOutTransition(PanelId nextPanelToOpen,
                                   std::function<void()> CallbackFunc = {});

  // Presses that land on the panel's own graphics come here; the game screens use them.
  void OnPointerPressed(const engine::PointerEvent&) override {}

 protected:
  // While a fade to black is pending, further close requests are ignored until the panel is
  // activated again: two quick presses must not open two screens or start two games.
  bool ClosePending() const;

 private:
  bool close_requested_ = false;
  unsigned close_requested_in_activation_ = 0;
};

}  // namespace Korvel
