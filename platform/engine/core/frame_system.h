// A system the engine advances once per frame at its own step (the tween system is one).
#pragma once

namespace engine {

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void Advance(float delta_seconds) = 0;
};

}  // namespace engine
