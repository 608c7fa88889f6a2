// The base of every behaviour attached to a scene object, with the life-cycle hooks the engine
// calls and the named routines a component starts and stops.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/core/object_ref.h"
#include "platform/engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  // True while the object is active in the hierarchy and not destroyed.
  bool isActiveAndEnabled() const;
  std::weak_ptr<const LifeToken> life() const;
  // How many times OnActivated has run; lets a component tell one activation from the next.
  unsigned activationCount() const { return activation_count_; }

  // Life-cycle hooks; see the engine's frame order for when each one runs.
  virtual void OnCreated() {}
  virtual void OnFirstFrame() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnFrame() {}
  virtual void OnQuit() {}

  // Named routines. The first step of `routine` runs inside this call, up to its first wait.
  // Refused with a warning when the object is inactive. Returns whether it was started.
  bool StartRoutine(std::string_view name, Routine routine);
  // Stops every running instance of `name` on this component. An instance that stops its own
  // name finishes its current step and never resumes.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool created_ = false;
  bool activated_ = false;  // OnActivated ran and OnDeactivated has not yet
  bool first_frame_done_ = false;
  bool first_frame_pending_ = false;
  unsigned activation_count_ = 0;
};

}  // namespace engine
