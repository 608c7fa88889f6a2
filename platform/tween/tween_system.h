// The game's tween system: starts tweens on nodes, fade groups and graphics, and advances them
// all at the engine's tween step, in the order they were made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/core/frame_system.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/tween/ease.h"
#include "platform/tween/rotate_mode.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_slot.h"

namespace tween {

// How every tween runs:
// - The end value is fixed when the tween is made. The start value is read at its first advance
//   once the delay is over, and on-start fires then.
// - A tween is first advanced at the tween step after it was made, so a zero duration completes
//   there; one made in a callback during Advance waits for the next Advance.
// - Delay and elapsed time run only while the tween plays; time left over past the delay
//   carries into the tween.
// - When the elapsed time reaches the duration the exact end value is written, then
//   on-complete fires. Killed tweens never complete.
// - A tween whose target's object is destroyed is killed at the next advance, without callbacks
//   and without touching the target.
// - Tweens advance in creation order, so the newest of several on one property writes last.
// Tweens live in a pool of reused slots, so starting one allocates nothing once the pool has
// grown to the game's needs.
class TweenSystem : public engine::FrameSystem {
 public:
  static constexpr int kDefaultCapacity = 200;

  TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;
  ~TweenSystem() override;

  // The one registered with the current engine. Asserts if there is none.
  static TweenSystem& Current();

  // Reserves room for this many tweens at once. Never a limit: more still run. There are no
  // sequences yet, so `sequences` reserves nothing.
  void SetCapacity(int tweens, int sequences);
  // The ease of every tween made from now on until it calls SetEase; kOutQuad unless changed.
  void SetDefaultEase(Ease ease) { default_ease_ = ease; }
  Ease defaultEase() const { return default_ease_; }

  // World position.
  Tween Move(engine::Transform& target, engine::Vec3 to, float duration);
  // One world coordinate; the other two are read fresh at each advance and left as they are.
  Tween MoveX(engine::Transform& target, float to, float duration);
  Tween MoveY(engine::Transform& target, float to, float duration);
  Tween MoveZ(engine::Transform& target, float to, float duration);
  Tween LocalMove(engine::Transform& target, engine::Vec3 to, float duration);
  // Local Euler angles in degrees.
  Tween Rotate(engine::Transform& target, engine::Vec3 euler_to, float duration,
               RotateMode mode = RotateMode::kShortest);
  // Local scale.
  Tween Scale(engine::Transform& target, engine::Vec3 to, float duration);
  Tween Fade(engine::FadeGroup& target, float to, float duration);
  Tween ColorTo(engine::Graphic& target, engine::Color to, float duration);
  // Shakes the world position around where it is at the tween's start, and ends exactly there.
  // `strength` is the reach on each axis, `vibrato` the shake points per second, `randomness`
  // (0 to 180 degrees) how far each new direction may turn from straight back, `snapping`
  // rounds the shaken coordinates to whole units, and `fade_out` shrinks the reach linearly to
  // 0 by the end. Directions come from the engine's decoration generator.
  Tween ShakePosition(engine::Transform& target, float duration, engine::Vec3 strength,
                      int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                      bool fade_out = true);

  // By target: only tweens on exactly that transform, fade group or graphic. Each returns how
  // many tweens it changed: Kill every live one, Pause those playing, Play those paused.
  int Kill(const engine::Transform& target);
  int Kill(const engine::FadeGroup& target);
  int Kill(const engine::Graphic& target);
  int Pause(const engine::Transform& target);
  int Pause(const engine::FadeGroup& target);
  int Pause(const engine::Graphic& target);
  int Play(const engine::Transform& target);
  int Play(const engine::FadeGroup& target);
  int Play(const engine::Graphic& target);
  int KillAll();

  // Tweens alive: made and neither completed nor killed, paused ones included.
  std::size_t ActiveCount() const { return live_count_; }
  // Shake tweens made since the system was.
  std::size_t shakesMade() const { return shakes_made_; }

  void Advance(float delta_seconds) override;

 private:
  friend class Tween;

  // An entry of the run order. It goes stale when its tween ends, even if the slot is reused.
  struct Entry {
    std::uint32_t slot;
    std::uint32_t generation;
  };
  enum class TargetAction { kKill, kPause, kPlay };

  detail::TweenSlot* Find(std::uint32_t slot, std::uint32_t generation);
  const detail::TweenSlot* Find(std::uint32_t slot, std::uint32_t generation) const;
  Tween Add(detail::Property property, void* target, engine::GameObject& owner, detail::Channels to,
            float duration);
  Tween AddNode(detail::Property property, engine::Transform& target, detail::Channels to,
                float duration);
  std::uint32_t AcquireSlot();
  // Ends the tween in `slot` without callbacks and frees the slot at once.
  void End(std::uint32_t slot);
  void Step(Entry entry, double delta_seconds);
  // Writes the end value, ends the tween and fires its on-complete.
  void Complete(std::uint32_t slot);
  // The tween's rare record, taken from the rare pool when it has none yet.
  detail::TweenRare& Rare(std::uint32_t slot);
  detail::TweenRare* RareOf(const detail::TweenSlot& slot) {
    return slot.rare == detail::TweenRare::kNone ? nullptr : &rare_[slot.rare];
  }
  // After a callback: whether the tween is still alive with a live target. A tween whose target
  // went away during the callback is ended here.
  bool SurvivedCallback(Entry entry);
  void DropStaleEntries();
  template <class Matches>
  int ForEach(TargetAction action, Matches matches);

  // What each advance needs, one per slot, and the rare parts of the tweens that have them.
  std::vector<detail::TweenSlot> slots_;
  std::vector<detail::TweenRare> rare_;
  std::uint32_t free_rare_ = detail::TweenRare::kNone;
  std::vector<Entry> order_;
  std::uint32_t free_head_ = detail::TweenSlot::kNoSlot;
  std::size_t live_count_ = 0;
  std::size_t shakes_made_ = 0;
  bool advancing_ = false;
  Ease default_ease_ = Ease::kOutQuad;
};

}  // namespace tween
