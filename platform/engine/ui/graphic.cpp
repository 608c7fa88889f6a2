// Graphic alpha and hit testing.
#include "platform/engine/ui/graphic.h"

#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/fade_group.h"

namespace engine {

// Combines fade alphas by walking from this object up to the root, and hit-tests by bringing the
// screen point into local space, where the rect is upright.
float Graphic::EffectiveAlpha() const {
  float alpha = color.a;
  for (const GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    if (const FadeGroup* group = o->GetComponent<FadeGroup>())
      alpha *= group->alpha;
  }
  return alpha;
}

bool Graphic::ContainsScreenPoint(Vec2 screen_point) const {
  const Transform& t = transform();
  const Vec3 local = t.worldToLocal().Apply({screen_point.x, screen_point.y, 0.0f});
  const Vec2 size = t.size();
  const Vec2 pivot = t.pivot();
  // Local zero is the pivot: a width of 200 with pivot 0.25 spans -50 to 150, edges included.
  const float left = -pivot.x * size.x;
  const float bottom = -pivot.y * size.y;
  return local.x >= left && local.x <= left + size.x && local.y >= bottom &&
         local.y <= bottom + size.y;
}

}  // namespace engine
