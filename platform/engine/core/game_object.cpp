// Scene objects: hierarchy, activity and components.
#include "platform/engine/core/game_object.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/core/scene.h"

namespace engine {

// Each object owns its children and components, while parent and scene are plain back pointers.
// Changes to the tree or to the active flag first update the links and flags, then ask a started
// scene to run its activation or deactivation pass, and only if the object's effective activity
// changed. Before the scene starts, such changes are merely stored. Destruction has two stages:
// marking ends an object's activity and routines, and the memory is released later by its owner.
GameObject::GameObject(std::string name)
    : name_(std::move(name)), life_(std::make_shared<const LifeToken>()), transform_(*this) {}

GameObject::~GameObject() {
  // Children go first, then the components, so no component outlives what it sits on.
  children_.clear();
  // Done in the destructor's body because each component's destructor still reads this object's
  // scene pointer.
  components_.clear();
}

// Only this object's destroyed_ is tested, since marking an object destroyed marks its descendants
// as well.
bool GameObject::activeInHierarchy() const {
  if (destroyed_)
    return false;
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->active_self_)
      return false;
  }
  return true;
}

GameObject& GameObject::AddChild(std::string name) {
  return AdoptChild(std::make_unique<GameObject>(std::move(name)));
}

GameObject& GameObject::AdoptChild(std::unique_ptr<GameObject> child, bool keep_world_position) {
  assert(child && child->parent_ == nullptr && child->scene_ == nullptr);
  // Both positions are read before the parent changes, because the world position depends on the
  // parent chain.
  const Vec3 world = child->transform_.position();
  const Vec3 local = child->transform_.localPosition();
  GameObject& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  ref.transform_.dirty_ = false;
  ref.transform_.Invalidate();
  if (keep_world_position) {
    ref.transform_.SetPosition(world);
  } else {
    ref.transform_.SetLocalPosition(local);
  }
  if (scene_ != nullptr) {
    // The whole subtree learns its scene first, so the hooks run by the next call can already
    // reach it.
    ref.SetSceneRecursive(scene_);
    scene_->OnSubtreeAttached(ref);
  }
  return ref;
}

// The caller takes ownership. The scene pointer is kept, so a child taken out of a scene does not
// meet AdoptChild's precondition; SetParent links it directly instead.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == &child; });
  assert(it != children_.end());
  std::unique_ptr<GameObject> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

void GameObject::SetParent(GameObject* parent, bool keep_world_position) {
  if (parent == parent_ || destroyed_)
    return;
  assert(scene_ != nullptr && "SetParent needs an object in the scene; use AdoptChild");
  // Moving an object below itself would make a cycle of owners cut off from the scene.
  assert(parent == nullptr ||
         (parent->scene_ == scene_ && !parent->IsChildOf(*this) && parent != this));
  const bool was_active = activeInHierarchy();
  const Vec3 world = transform_.position();
  const Vec3 local = transform_.localPosition();
  std::unique_ptr<GameObject> self =
      parent_ != nullptr ? parent_->DetachChild(*this) : scene_->DetachRoot(*this);
  if (parent != nullptr) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    scene_->AttachRoot(std::move(self));
  }
  transform_.dirty_ = false;
  transform_.Invalidate();
  if (keep_world_position) {
    transform_.SetPosition(world);
  } else {
    transform_.SetLocalPosition(local);
  }

  if (!scene_->started())
    return;
  // An active object moved below an inactive parent gets the deactivation pass though its own flag
  // is unchanged; between two active parents no pass runs.
  const bool now_active = activeInHierarchy();
  if (was_active && !now_active)
    scene_->DeactivatePass(*this);
  if (!was_active && now_active)
    scene_->ActivatePass(*this);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
    if (o == &ancestor)
      return true;
  }
  return false;
}

// Depth first, so a match below an earlier child wins over a later direct child. Inactive objects
// are found; destroyed ones are skipped with all below them.
GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->destroyed_)
      continue;
    if (child->name_ == name)
      return child.get();
    if (GameObject* found = child->FindChild(name))
      return found;
  }
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (active == active_self_)
    return;
  // Taken before the flag changes, since afterwards an object being switched off always reads as
  // inactive.
  const bool was_active = activeInHierarchy();
  active_self_ = active;
  if (scene_ == nullptr || !scene_->started() || destroyed_)
    return;
  // Below an inactive parent, switching on only stores the flag; the pass has to wait until the
  // parents are active.
  if (active && activeInHierarchy())
    scene_->ActivatePass(*this);
  if (!active && was_active)
    scene_->DeactivatePass(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  lookup_type_ = nullptr;
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  if (scene_ != nullptr && scene_->started() && !destroyed_)
    scene_->OnComponentAdded(ref);
  return ref;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_)
    child->SetSceneRecursive(scene);
}

void GameObject::MarkDestroyedRecursive() {
  destroyed_ = true;
  // Weak references to the token expire now, while the object itself still exists.
  life_.reset();
  if (scene_ != nullptr) {
    for (auto& c : components_)
      scene_->routines().StopAll(*c);
  }
  for (auto& child : children_) {
    // A child already destroyed had its whole subtree marked then.
    if (!child->destroyed_)
      child->MarkDestroyedRecursive();
  }
}

}  // namespace engine
