// Keyboard play of the menus. The buttons a press could reach now (active, focusable, and the
// topmost target at their own centre) take the focus: Tab and Shift+Tab walk them
// in reading order, the arrow keys move to the nearest one in their direction, Enter or Space
// clicks the focused one when it is interactable. A ring drawn around the focused button shows
// where the focus is, from the first focus key until the next pointer press. While the keyboard is
// in use, a focused button that goes away (its screen closed) hands the focus to the first button
// of what shows now that takes focus on arrival. Each move of the focus is the event `focus`
// {button} (the button's object name, "" when nothing has it).
#pragma once

#include <vector>

#include "platform/engine/core/event_log.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input.h"

namespace engine {

class GameObject;
class Scene;

class KeyboardFocus {
 public:
  static constexpr const char* kRingName = "FocusRing";

  explicit KeyboardFocus(const EventLog& events) : events_(events) {}

  // Frame step 3, for every input event in order.
  void Handle(Scene& scene, const InputEvent& event);
  // Before drawing: the focus leaves a button that can no longer be reached, and the ring
  // follows the focus.
  void Refresh(Scene& scene);

  Button* focused() const { return focused_.get(); }
  // Whether the ring shows: the keyboard is in use and a button has the focus.
  bool ringShown() const;

  // The buttons that can take the focus now, in reading order: rows from the top, each from
  // the left.
  static std::vector<Button*> Reachable(const Scene& scene);

 private:
  void Move(Scene& scene, Key key);
  void Focus(Button* button);
  void PlaceRing();

  const EventLog& events_;
  Ref<Button> focused_;
  // The button a pop-up came over, to go back to when the pop-up goes.
  Ref<Button> covered_;
  Ref<GameObject> ring_;
  bool keyboard_ = false;
};

}  // namespace engine
