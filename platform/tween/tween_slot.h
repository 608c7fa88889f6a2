// One tween's records in the pool: its target, timing and values, and how it reads and writes
// the property it animates.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/fade_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/transform.h"
#include "platform/tween/callback.h"
#include "platform/tween/ease.h"
#include "platform/tween/rotate_mode.h"
#include "platform/tween/shake_path.h"

// Internal to the tween system; game code uses TweenSystem and Tween.
namespace tween::detail {

enum class Property : std::uint8_t {
  kPosition,
  kPositionX,
  kPositionY,
  kPositionZ,
  kLocalPosition,
  kRotation,
  kScale,
  kShake,  // world position
  kAlpha,
  kColor,
};

// Up to four channels: x y z of a vector, r g b a of a colour, or one value.
using Channels = std::array<float, 4>;

// What only the start, the end and the callbacks of a tween need. Kept apart from TweenSlot so
// the advance of thousands of tweens walks through as little memory as it can.
struct TweenExtras {
  // The end value; for a shake, its strength.
  Channels to{};
  // Shake settings, and the path once started.
  int vibrato = 0;
  float randomness = 0.0f;
  bool snapping = false;
  bool fade_out = true;
  ShakePath shake;

  Callback on_start;
  Callback on_complete;
};

// What every advance of a tween reads: two cache lines.
struct alignas(64) TweenSlot {
  static constexpr std::uint32_t kNoSlot = UINT32_MAX;

  // Pool bookkeeping. The generation changes whenever the tween in this slot ends.
  std::uint32_t generation = 0;
  std::uint32_t next_free = kNoSlot;

  float duration = 0.0f;
  bool alive = false;
  bool paused = false;
  bool started = false;
  Property property = Property::kPosition;
  Ease ease = Ease::kOutQuad;
  RotateMode rotate_mode = RotateMode::kShortest;
  double delay_left = 0.0;
  double elapsed = 0.0;
  // Elapsed times below `finish` are on the way; progress is elapsed × per_second.
  double finish = 0.0;
  double per_second = 0.0;

  // Exactly one target is set; `owner_life` is its object's, to tell when it is destroyed.
  engine::Transform* transform = nullptr;
  engine::FadeGroup* fade_group = nullptr;
  engine::Graphic* graphic = nullptr;
  std::weak_ptr<const engine::LifeToken> owner_life;

  // Values run from `from` by `delta`; for a shake, `from` is the rest position.
  Channels from{};
  Channels delta{};

  bool TargetAlive() const { return !owner_life.expired(); }
  // Reads the start value (and, for a shake, lays out its path).
  void ReadStart(TweenExtras& extras);
  // Writes the value at eased progress `eased`. Inline: every running tween does this each
  // frame.
  void Apply(float eased, TweenExtras& extras) {
    if (property == Property::kShake) {
      ApplyShake(eased, extras);
      return;
    }
    Channels value;
    for (std::size_t i = 0; i < value.size(); ++i)
      value[i] = from[i] + delta[i] * eased;
    Write(value);
  }
  // Writes the exact end value.
  void ApplyEnd(const TweenExtras& extras);

 private:
  void ApplyShake(float eased, TweenExtras& extras);
  void Write(const Channels& value) {
    switch (property) {
      case Property::kPosition:
      case Property::kShake:
        transform->SetPosition({value[0], value[1], value[2]});
        return;
      case Property::kPositionX:
      case Property::kPositionY:
      case Property::kPositionZ:
        WriteCoordinate(value[0]);
        return;
      case Property::kLocalPosition:
        transform->SetLocalPosition({value[0], value[1], value[2]});
        return;
      case Property::kRotation:
        transform->SetLocalEulerAngles({value[0], value[1], value[2]});
        return;
      case Property::kScale:
        transform->SetLocalScale({value[0], value[1], value[2]});
        return;
      case Property::kAlpha:
        fade_group->alpha = value[0];
        return;
      case Property::kColor:
        graphic->color = {value[0], value[1], value[2], value[3]};
        return;
    }
  }
  // Only this coordinate is ours; the others stay as whoever else set them this frame.
  void WriteCoordinate(float value);
};

}  // namespace tween::detail
