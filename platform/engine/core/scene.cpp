// The life-cycle passes of the scene.
#include "platform/engine/core/scene.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/core/log.h"

namespace engine {

namespace {

// Children may be re-parented by the hooks a pass runs, so passes walk a copy of the list.
std::vector<Ref<GameObject>> ChildrenOf(const GameObject& object) {
  // The copy holds Refs, which the passes test before use, so a child that has gone by its turn is
  // skipped.
  std::vector<Ref<GameObject>> out;
  out.reserve(object.childCount());
  for (std::size_t i = 0; i < object.childCount(); ++i)
    out.emplace_back(object.child(i));
  return out;
}

// Visits the object before its children. Children are read live by index rather than from a copy,
// so `visit` must not relink them; the callers in this file only collect or compare.
void WalkObject(GameObject& object, const std::function<bool(GameObject&)>& visit) {
  if (object.destroyed() || !visit(object))
    return;
  for (std::size_t i = 0; i < object.childCount(); ++i)
    WalkObject(*object.child(i), visit);
}

}  // namespace

Scene::Scene(Log& log) : log_(log) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  if (parent != nullptr)
    return parent->AddChild(std::move(name));
  auto object = std::make_unique<GameObject>(std::move(name));
  GameObject& ref = *object;
  // Linked and given its scene before the hooks run, so a hook can already find the object. `ref`
  // survives the move, since only ownership changes hands.
  AttachRoot(std::move(object));
  ref.SetSceneRecursive(this);
  OnSubtreeAttached(ref);
  return ref;
}

Ref<GameObject> Scene::Instantiate(std::string name, const ObjectTemplate& object_template,
                                   GameObject* parent) {
  auto object = std::make_unique<GameObject>(std::move(name));
  // The template runs before the object is linked or given its scene, so the passes below find the
  // components it added.
  object_template(*object);
  if (parent != nullptr)
    return parent->AdoptChild(std::move(object)).ref();
  GameObject& ref = *object;
  AttachRoot(std::move(object));
  ref.SetSceneRecursive(this);
  OnSubtreeAttached(ref);
  return ref.ref();
}

void Scene::AttachRoot(std::unique_ptr<GameObject> object) {
  object->parent_ = nullptr;
  roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject& object) {
  // The object must be a root; a child is detached through its parent instead.
  auto it =
      std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
  assert(it != roots_.end());
  std::unique_ptr<GameObject> out = std::move(*it);
  roots_.erase(it);
  return out;
}

void Scene::Start() {
  assert(!started_);
  // Set before the passes, so an object attached by a hook gets its own hooks through
  // OnSubtreeAttached. The per-component flags keep these loops from running them twice when they
  // reach it.
  started_ = true;
  // Two full loops: every root's create pass is over before the first OnActivated. The size is
  // read again each turn because hooks may append roots.
  for (std::size_t i = 0; i < roots_.size(); ++i)
    CreatePass(*roots_[i]);
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i]->activeInHierarchy())
      ActivatePass(*roots_[i]);
  }
}

void Scene::OnSubtreeAttached(GameObject& object) {
  // Before Start nothing runs here; Start covers the whole tree later.
  if (!started_)
    return;
  CreatePass(object);
  if (object.activeInHierarchy())
    ActivatePass(object);
}

void Scene::OnComponentAdded(Component& component) {
  component.created_ = true;
  component.OnCreated();
  // Tested after OnCreated, so a component that switches itself off there is not activated.
  if (component.isActiveAndEnabled())
    ActivateComponent(component);
}

void Scene::CreatePass(GameObject& object) {
  const Ref<GameObject> self = object.ref();
  for (std::size_t i = 0; i < object.componentCount() && self; ++i) {
    Component& c = object.component(i);
    if (c.created_)
      continue;
    // Set before the hook, so a nested pass over the same object does not call OnCreated a second
    // time.
    c.created_ = true;
    c.OnCreated();
  }
  for (const Ref<GameObject>& child : ChildrenOf(object)) {
    if (child)
      CreatePass(*child);
  }
}

void Scene::ActivateComponent(Component& component) {
  if (component.activated_)
    return;
  component.activated_ = true;
  ++component.activation_count_;
  // Queued on activation, but a repeat is ignored: on, off and on again before the first-frame
  // step gives an activation count of 2, yet one queue entry and one OnFirstFrame.
  QueueFirstFrame(component);
  component.OnActivated();
}

void Scene::ActivatePass(GameObject& object) {
  if (!object.activeInHierarchy())
    return;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component& c = object.component(i);
    if (!object.activeInHierarchy())
      return;  // a hook switched it off again
    // Skipping components not yet marked created keeps OnActivated from coming before OnCreated is
    // called.
    if (c.created_)
      ActivateComponent(c);
  }
  for (const Ref<GameObject>& child : ChildrenOf(object)) {
    // activeSelf prunes branches that are switched off; the call then tests the whole chain again,
    // as a sibling's hook may have switched off an ancestor.
    if (child && child->activeSelf())
      ActivatePass(*child);
  }
}

void Scene::DeactivatePass(GameObject& object) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component& c = object.component(i);
    // Expects the object to be off already. If a hook switches it on again, the remaining
    // components are left activated.
    if (!c.activated_ || object.activeInHierarchy())
      continue;
    c.activated_ = false;
    routines_.StopAll(c);
    c.OnDeactivated();
  }
  for (const Ref<GameObject>& child : ChildrenOf(object)) {
    if (child)
      DeactivatePass(*child);
  }
}

void Scene::QueueFirstFrame(Component& component) {
  if (component.first_frame_done_ || component.first_frame_pending_)
    return;
  component.first_frame_pending_ = true;
  pending_first_frames_.emplace_back(&component);
}

void Scene::RunPendingFirstFrames() {
  // Components made active by a first-frame hook get theirs in the same step.
  while (!pending_first_frames_.empty()) {
    std::vector<Ref<Component>> batch;
    // The swap leaves an empty queue for hooks to fill while the batch is walked; the outer loop
    // then takes those entries as the next batch.
    batch.swap(pending_first_frames_);
    for (const Ref<Component>& ref : batch) {
      Component* c = ref.get();
      if (c == nullptr)
        continue;
      // Cleared before the checks, so a component that is off right now leaves the queue but can
      // be queued again by its next activation.
      c->first_frame_pending_ = false;
      if (c->first_frame_done_ || !c->activated_ || !c->isActiveAndEnabled())
        continue;
      c->first_frame_done_ = true;
      c->OnFirstFrame();
    }
  }
}

void Scene::RunOnFrame() {
  // Collects first and calls afterwards, so an OnFrame hook can create or re-parent objects
  // without disturbing the walk. What it creates is not in the list and waits for a later frame.
  frame_list_.clear();
  Walk([this](GameObject& object) {
    if (!object.activeSelf())
      return false;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      Component& c = object.component(i);
      if (c.first_frame_done_ && c.activated_)
        frame_list_.push_back(&c);
    }
    return true;
  });
  // Objects are only unlinked at the destroy step, so these pointers stay valid here.
  for (Component* c : frame_list_) {
    // Checked again because an earlier OnFrame in this list may have switched the component off.
    if (c->activated_ && c->isActiveAndEnabled())
      c->OnFrame();
  }
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyed())
    return;
  object.MarkDestroyedRecursive();
  // Destroying a child and then its parent queues both, child first; in the other order the child
  // is already marked and only the parent is queued.
  pending_destroys_.push_back(&object);
}

void Scene::ApplyDestroys() {
  // In marking order: a destroyed object's subtree is never marked again, so every pointer here
  // is unlinked before anything that owns it.
  std::vector<GameObject*> batch;
  // A destroy requested while this batch is being freed lands in the emptied list and waits for
  // the next call.
  batch.swap(pending_destroys_);
  for (GameObject* object : batch) {
    if (object->parent() != nullptr) {
      object->parent()->DetachChild(*object).reset();
    } else {
      DetachRoot(*object).reset();
    }
  }
}

void Scene::RunOnQuit() {
  // Refs, since a hook may run after another has removed its component.
  std::vector<Ref<Component>> active;
  Walk([&](GameObject& object) {
    if (!object.activeSelf())
      return false;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      if (object.component(i).activated_)
        active.emplace_back(&object.component(i));
    }
    return true;
  });
  for (const Ref<Component>& ref : active) {
    if (Component* c = ref.get())
      c->OnQuit();
  }
}

GameObject* Scene::Find(std::string_view name) const {
  GameObject* found = nullptr;
  Walk([&](GameObject& object) {
    if (found == nullptr && object.name() == name)
      found = &object;
    // False only prunes a subtree and cannot end the walk, so after a match the remaining siblings
    // are still visited, but neither compared nor descended into.
    return found == nullptr;
  });
  return found;
}

void Scene::Walk(const std::function<bool(GameObject&)>& visit) const {
  for (std::size_t i = 0; i < roots_.size(); ++i)
    WalkObject(*roots_[i], visit);
}

}  // namespace engine
