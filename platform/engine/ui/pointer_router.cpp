// Pointer routing: hit testing in draw order and bubbling to handlers.
#include "platform/engine/ui/pointer_router.h"

#include <algorithm>

#include "platform/engine/core/scene.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/pointer_handler.h"

namespace engine {

namespace {

// The search starts at the hit object itself and climbs through its parents, so the nearest
// handler wins; a null hit gives null.
GameObject* HandlerFor(GameObject* hit) {
  for (GameObject* o = hit; o != nullptr; o = o->parent()) {
    for (std::size_t i = 0; i < o->componentCount(); ++i) {
      if (dynamic_cast<PointerHandler*>(&o->component(i)) != nullptr)
        return o;
    }
  }
  return nullptr;
}

template <class Call>
void Deliver(GameObject& target, Call call) {
  // A handler may destroy or switch off the target, so both are tested again before each component
  // and the remaining handlers are then skipped.
  const Ref<GameObject> alive = target.ref();
  for (std::size_t i = 0; i < target.componentCount() && alive && target.activeInHierarchy(); ++i) {
    if (auto* handler = dynamic_cast<PointerHandler*>(&target.component(i)))
      call(*handler);
  }
}

}  // namespace

GameObject* PointerRouter::Raycast(const Scene& scene, Vec2 position) {
  GameObject* top = nullptr;
  scene.Walk([&](GameObject& object) {
    if (!object.activeSelf())
      return false;
    // Returning false leaves out the whole subtree, so graphics below such a group can't be hit
    // either.
    if (const FadeGroup* group = object.GetComponent<FadeGroup>(); group && !group->blocksInput) {
      return false;
    }
    if (const Graphic* graphic = object.GetComponent<Graphic>();
        graphic && graphic->raycastTarget && graphic->ContainsScreenPoint(position)) {
      top = &object;  // later in draw order is on top
    }
    return true;
  });
  return top;
}

GameObject* PointerRouter::HandlerAt(const Scene& scene, Vec2 position) {
  return HandlerFor(Raycast(scene, position));
}

void PointerRouter::Press(Scene& scene, int pointer_id, Vec2 position) {
  // Keeps one entry per pointer id: a second press without a release between them replaces the
  // first.
  std::erase_if(presses_, [&](const Press_& p) { return p.pointerId == pointer_id; });
  GameObject* target = HandlerAt(scene, position);
  if (target == nullptr)
    return;
  presses_.push_back({pointer_id, position, target->ref()});
  const PointerEvent event{pointer_id, position, position, false};
  Deliver(*target, [&](PointerHandler& h) { h.OnPointerPressed(event); });
}

void PointerRouter::Release(Scene& scene, int pointer_id, Vec2 position) {
  auto it = std::find_if(presses_.begin(), presses_.end(),
                         [&](const Press_& p) { return p.pointerId == pointer_id; });
  if (it == presses_.end())
    return;
  // Copied and erased before any handler runs, so the press is used up even when its target is
  // gone and the release goes nowhere.
  const Press_ press = *it;
  presses_.erase(it);
  GameObject* target = press.target.get();
  if (target == nullptr || !target->activeInHierarchy())
    return;
  // Handler objects are compared, not graphics: pressing a button's label and releasing on its
  // image still counts as over the target.
  const PointerEvent event{pointer_id, position, press.position,
                           HandlerAt(scene, position) == target};
  Deliver(*target, [&](PointerHandler& h) { h.OnPointerReleased(event); });
}

}  // namespace engine
