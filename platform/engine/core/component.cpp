// Component helpers: transform access and named routines.
#include "platform/engine/core/component.h"

#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene.h"

namespace engine {

// A component keeps no routines itself: the calls here go through its owner to the scene's routine
// list, with the component as the key. Without an owner or a scene, stopping does nothing and
// starting fails. Destruction stops whatever is still running, so no routine resumes on a dead
// component.
Component::~Component() {
  if (owner_ != nullptr && owner_->scene() != nullptr)
    owner_->scene()->routines().StopAll(*this);
}

// Needs an owner, so it cannot be used in a component's constructor: the owner is set when the
// component is attached.
Transform& Component::transform() const {
  return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
  return owner_ != nullptr && owner_->activeInHierarchy();
}

std::weak_ptr<const LifeToken> Component::life() const {
  return owner_->life();
}

bool Component::StartRoutine(std::string_view name, Routine routine) {
  Scene* scene = owner_ != nullptr ? owner_->scene() : nullptr;
  // A scene that has not started refuses too, with the same warning; without a scene there is no
  // log to write to, so the refusal is silent.
  if (scene == nullptr || !scene->started() || !isActiveAndEnabled()) {
    if (scene != nullptr) {
      scene->log().Warning("routine: cannot start '" + std::string(name) +
                           "' because the object '" + owner_->name() + "' is inactive");
    }
    return false;
  }
  scene->routines().Start(*this, name, std::move(routine));
  return true;
}

void Component::StopRoutine(std::string_view name) {
  if (owner_ != nullptr && owner_->scene() != nullptr)
    owner_->scene()->routines().Stop(*this, name);
}

void Component::StopAllRoutines() {
  if (owner_ != nullptr && owner_->scene() != nullptr)
    owner_->scene()->routines().StopAll(*this);
}

bool Component::IsRoutineRunning(std::string_view name) const {
  return owner_ != nullptr && owner_->scene() != nullptr &&
         owner_->scene()->routines().IsRunning(*this, name);
}

}  // namespace engine
