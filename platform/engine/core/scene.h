// The one scene: its root objects, the life-cycle passes that run the components' hooks, the
// deferred destroys and the named-routine scheduler.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/routine.h"

namespace engine {

class Log;

class Scene {
 public:
  // Fills a freshly made, detached object (and its children) before it joins the scene.
  using ObjectTemplate = std::function<void(GameObject& root)>;

  explicit Scene(Log& log);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Log& log() const { return log_; }
  RoutineScheduler& routines() { return routines_; }
  bool started() const { return started_; }

  // A new empty object, active, under `parent` or at the root.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Makes an object from a template under `parent` (or at the root). In a started scene its
  // components' OnCreated and, when active, OnActivated run inside this call.
  Ref<GameObject> Instantiate(std::string name, const ObjectTemplate& object_template,
                              GameObject* parent = nullptr);
  // Runs OnCreated for every component, then OnActivated for those active in the hierarchy,
  // parents before children. Call once, after building the scene.
  void Start();

  // Marks the object and its subtree; they get no further hooks and are unlinked at the destroy
  // step of the frame. Destroying twice does nothing.
  void Destroy(GameObject& object);

  std::size_t rootCount() const { return roots_.size(); }
  GameObject* root(std::size_t index) const { return roots_[index].get(); }
  // The first object named `name` in depth-first order, inactive ones included.
  GameObject* Find(std::string_view name) const;
  // The first component of type T among the loaded objects, inactive ones included.
  template <class T>
  T* FindComponent() const;

  // Frame steps.
  void RunPendingFirstFrames();
  void RunOnFrame();
  void ApplyDestroys();
  void RunOnQuit();

  // Calls `visit` on each live object in depth-first draw order; returning false skips the
  // object's subtree.
  void Walk(const std::function<bool(GameObject&)>& visit) const;

 private:
  friend class GameObject;
  friend class Component;
  void AttachRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> DetachRoot(GameObject& object);
  // Runs the hooks an attached subtree is owed: OnCreated, then OnActivated where active.
  void OnSubtreeAttached(GameObject& object);
  void OnComponentAdded(Component& component);
  void CreatePass(GameObject& object);
  void ActivatePass(GameObject& object);
  void DeactivatePass(GameObject& object);
  void ActivateComponent(Component& component);
  void QueueFirstFrame(Component& component);

  Log& log_;
  bool started_ = false;
  // Declared before the objects: a component's destructor stops its routines, so the scheduler
  // must outlive every object.
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<GameObject*> pending_destroys_;
  std::vector<Ref<Component>> pending_first_frames_;
  std::vector<Component*> frame_list_;
};

template <class T>
T* Scene::FindComponent() const {
  T* found = nullptr;
  Walk([&](GameObject& object) {
    if (found == nullptr)
      found = object.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

}  // namespace engine
