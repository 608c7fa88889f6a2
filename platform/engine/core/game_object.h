// A node of the scene: name, active flag, parent, ordered children, components and a transform.
// Objects are owned by their parent (or by the scene for roots); everyone else holds Refs.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/core/transform.h"

namespace engine {

class Scene;

class GameObject {
 public:
  // A detached object: no hooks run until it is attached to a started scene.
  explicit GameObject(std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  std::weak_ptr<const LifeToken> life() const { return life_; }
  Ref<GameObject> ref() { return Ref<GameObject>(this); }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const { return children_[index].get(); }
  // Makes a new empty child, last in order, active, with a rect.
  GameObject& AddChild(std::string name);
  // Adopts an object made elsewhere (a detached one, or a root of the same scene).
  GameObject& AdoptChild(std::unique_ptr<GameObject> child, bool keep_world_position = false);
  // Moves this object under `parent` (or to the scene's roots), last in order. With
  // keep_world_position false the local values are kept, so the world position may change.
  void SetParent(GameObject* parent, bool keep_world_position = false);
  bool IsChildOf(const GameObject& ancestor) const;
  // Depth-first search of the subtree (this object excluded) by name.
  GameObject* FindChild(std::string_view name) const;

  // Activity.
  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;  // this object first, then its ancestors
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive) const;
  std::size_t componentCount() const { return components_.size(); }
  Component& component(std::size_t index) const { return *components_[index]; }

 private:
  friend class Scene;
  friend class Transform;
  Component& Attach(std::unique_ptr<Component> component);
  void SetSceneRecursive(Scene* scene);
  void MarkDestroyedRecursive();
  std::unique_ptr<GameObject> DetachChild(GameObject& child);

  std::string name_;
  bool active_self_ = true;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::shared_ptr<const LifeToken> life_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  mutable const std::type_info* lookup_type_ = nullptr;
  mutable Component* lookup_hit_ = nullptr;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  // The same lookup is asked again and again (every press asks each ant for its component),
  // and components are only ever added: the last answer is kept until the next one is.
  if (lookup_type_ == &typeid(T))
    return static_cast<T*>(lookup_hit_);
  T* found = nullptr;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      found = t;
      break;
    }
  }
  lookup_type_ = &typeid(T);
  lookup_hit_ = found;
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (T* t = o->GetComponent<T>())
      return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool include_inactive) const {
  if (destroyed_ || (!include_inactive && !active_self_))
    return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()))
      out.push_back(t);
  }
  for (const auto& child : children_)
    child->GetComponentsInChildren(out, include_inactive);
}

}  // namespace engine
