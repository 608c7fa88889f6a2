// The tween handle: each call finds its tween in the system's pool, if it is still alive.
#include "platform/tween/tween.h"

#include <algorithm>
#include <utility>

#include "platform/tween/tween_system.h"

namespace tween {

using detail::TweenSlot;

Tween& Tween::SetEase(Ease ease) {
  // Each step evaluates the slot's current ease, so changing it on a running tween takes effect at
  // the next advance and can make the value jump.
  if (TweenSlot* slot = system_ ? system_->Find(slot_, generation_) : nullptr)
    slot->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenSlot* slot = system_ ? system_->Find(slot_, generation_) : nullptr;
  // Negative or NaN seconds become no delay.
  if (slot != nullptr && !slot->started)
    slot->delay_left = std::max(0.0, double(seconds));
  return *this;
}

Tween& Tween::OnStart(Callback callback) {
  // Rare does not check the slot it is given and takes a record for it if there is none, so the
  // handle must be found alive first.
  if (system_ != nullptr && system_->Find(slot_, generation_) != nullptr)
    system_->Rare(slot_).on_start = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  if (system_ != nullptr && system_->Find(slot_, generation_) != nullptr)
    system_->Rare(slot_).on_complete = std::move(callback);
  return *this;
}

bool Tween::IsActive() const {
  return system_ != nullptr && system_->Find(slot_, generation_) != nullptr;
}

bool Tween::IsPlaying() const {
  const TweenSlot* slot = system_ ? system_->Find(slot_, generation_) : nullptr;
  return slot != nullptr && !slot->paused;
}

void Tween::Kill() {
  // End goes by slot alone. Without this check a stale handle would end whichever tween holds the
  // slot now.
  if (system_ != nullptr && system_->Find(slot_, generation_) != nullptr)
    system_->End(slot_);
}

void Tween::Pause() {
  if (TweenSlot* slot = system_ ? system_->Find(slot_, generation_) : nullptr)
    slot->paused = true;
}

void Tween::Play() {
  if (TweenSlot* slot = system_ ? system_->Find(slot_, generation_) : nullptr)
    slot->paused = false;
}

}  // namespace tween
