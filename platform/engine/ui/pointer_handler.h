// Implemented by components that take pointer presses routed to their object.
#pragma once

#include "platform/engine/core/math.h"

namespace engine {

struct PointerEvent {
  int pointerId = 0;
  Vec2 position;       // screen pixels, origin bottom left
  Vec2 pressPosition;  // where this pointer went down
  // On a release: whether it happened over the object that took the press.
  bool overPressTarget = false;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerPressed(const PointerEvent& event) = 0;
  virtual void OnPointerReleased(const PointerEvent&) {}
};

}  // namespace engine
