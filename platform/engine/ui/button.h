// A button: it takes the press itself and clicks on a release over itself while it and its fade
// groups are interactable. Listeners are added and removed by code.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/ui/pointer_handler.h"

namespace engine {

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;

  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Interactable itself and under no fade group that is not.
  bool IsInteractable() const;
  // Runs the listeners, as a click does.
  void Click();

  void OnPointerPressed(const PointerEvent&) override {}
  void OnPointerReleased(const PointerEvent& event) override;

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int next_id_ = 1;
};

}  // namespace engine
