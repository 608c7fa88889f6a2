// Delivers pointer presses and releases to the scene. A press goes to the topmost active
// graphic that is a pointer target (outside fade groups that do not block input) whose rect
// holds the point, and bubbles up to the first object with a pointer handler. The release goes
// to the object that took the press.
#pragma once

#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/object_ref.h"

namespace engine {

class Scene;

class PointerRouter {
 public:
  void Press(Scene& scene, int pointer_id, Vec2 position);
  void Release(Scene& scene, int pointer_id, Vec2 position);

  // The topmost hit graphic's object, or null.
  static GameObject* Raycast(const Scene& scene, Vec2 position);
  // The object a press at `position` is delivered to, or null.
  static GameObject* HandlerAt(const Scene& scene, Vec2 position);

 private:
  struct Press_ {
    int pointerId;
    Vec2 position;
    Ref<GameObject> target;
  };
  std::vector<Press_> presses_;
};

}  // namespace engine
