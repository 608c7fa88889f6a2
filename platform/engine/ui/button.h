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
  // Whether keyboard play lands on this button when a new screen comes up; false keeps the
  // focus ring off a button that should only get it by Tab (the pause button during play).
  bool focusOnArrival = true;
  // False for a button that only catches presses (a backdrop keeping them from what lies
  // beneath): the keyboard focus never lands on it.
  bool focusable = true;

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
