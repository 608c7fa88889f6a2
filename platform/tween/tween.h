// A handle to one running tween: cheap to copy, and safe to keep after the tween is gone.
#pragma once

#include <cstdint>

#include "platform/tween/callback.h"
#include "platform/tween/ease.h"

namespace tween {

class TweenSystem;

// Names a tween by its pool slot and the slot's generation, so a handle kept after its tween
// completed or was killed reads dead even once the slot runs a newer tween. Every call on a dead
// handle does nothing. A handle must not outlive the TweenSystem that made it.
class Tween {
 public:
  // A handle to no tween.
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Replaces the remaining delay; does nothing once the tween has started.
  Tween& SetDelay(float seconds);
  // Fires once, at the first advance after the delay, once the start value has been read.
  Tween& OnStart(Callback callback);
  // Fires once, right after the end value is written. The handle already reads dead inside it.
  Tween& OnComplete(Callback callback);

  // Alive: neither completed nor killed.
  bool IsActive() const;
  // Alive and not paused.
  bool IsPlaying() const;
  // Ends the tween where it stands, without its on-complete. Safe inside any callback.
  void Kill();
  // A paused tween keeps its remaining delay and elapsed time.
  void Pause();
  void Play();

 private:
  friend class TweenSystem;
  Tween(TweenSystem* system, std::uint32_t slot, std::uint32_t generation)
      : system_(system), slot_(slot), generation_(generation) {}

  TweenSystem* system_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace tween
