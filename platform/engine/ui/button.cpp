// Button listeners and clicks.
#include "platform/engine/ui/button.h"

#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/fade_group.h"

namespace engine {

int Button::AddListener(std::function<void()> listener) {
  listeners_.emplace_back(next_id_, std::move(listener));
  return next_id_++;
}

void Button::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

bool Button::IsInteractable() const {
  if (!interactable)
    return false;
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    if (const FadeGroup* group = o->GetComponent<FadeGroup>(); group && !group->interactable) {
      return false;
    }
  }
  return true;
}

void Button::Click() {
  // A listener may add or remove listeners, or destroy the button: run a copy.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners)
    listener();
}

void Button::OnPointerReleased(const PointerEvent& event) {
  if (event.overPressTarget && IsInteractable())
    Click();
}

}  // namespace engine
