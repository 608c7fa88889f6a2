// Backs the `Instance` accessors of scene singletons: the first component of type T among the
// loaded objects, looked up on first use and again once the cached one has been destroyed.
#pragma once

#include "platform/engine/core/engine.h"
#include "platform/engine/core/object_ref.h"

namespace engine {

template <class T>
class SceneInstance {
 public:
  static T* Get() {
    if (!cached_ && Engine::HasCurrent())
      cached_ = Ref<T>(Engine::Current().scene().FindComponent<T>());
    return cached_.get();
  }

 private:
  static inline Ref<T> cached_;
};

}  // namespace engine
