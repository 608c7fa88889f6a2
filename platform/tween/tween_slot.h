// One tween's records in the pool: its target, timing and values, and how it reads and writes
// the property it animates.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/graphic.h"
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

// What only some tweens need, the rare parts: a shake's settings and path, and callbacks. Kept
// in a pool of its own, taken by the tweens that use it, so the records every advance walks
// stay small and the memory of a live tween is its hot record.
struct TweenRare {
  static constexpr std::uint32_t kNone = UINT32_MAX;

  int vibrato = 0;
  float randomness = 0.0f;
  bool snapping = false;
  bool fade_out = true;
  std::uint32_t next_free = kNone;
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
  // The tween's record in the rare pool, or none.
  std::uint32_t rare = TweenRare::kNone;
  double delay_left = 0.0;
  double elapsed = 0.0;
  // Elapsed times below `finish` are on the way; progress is elapsed × per_second.
  double finish = 0.0;
  double per_second = 0.0;

  // The target: a transform, a fade group or a graphic, which the property tells;
  // `owner_life` is its object's, to tell when it is destroyed.
  void* target = nullptr;
  std::weak_ptr<const engine::LifeToken> owner_life;

  // Values run from `from` by `delta` to `to`; for a shake, `from` is the rest position and
  // `to` the strength.
  Channels from{};
  Channels delta{};
  Channels to{};

  engine::Transform* transform() const {
    return property == Property::kAlpha || property == Property::kColor
               ? nullptr
               : static_cast<engine::Transform*>(target);
  }
  engine::FadeGroup* fade_group() const {
    return property == Property::kAlpha ? static_cast<engine::FadeGroup*>(target) : nullptr;
  }
  engine::Graphic* graphic() const {
    return property == Property::kColor ? static_cast<engine::Graphic*>(target) : nullptr;
  }
  bool TargetAlive() const { return !owner_life.expired(); }
  // Reads the start value (and, for a shake, lays out its path in `rare`).
  void ReadStart(TweenRare* rare);
  // Writes the value at eased progress `eased`; a shake reads its record in the rare pool.
  // Inline: every running tween does this each frame.
  void Apply(float eased, TweenRare* rare_pool) {
    if (property == Property::kShake) {
      ApplyShake(eased, rare_pool[rare]);
      return;
    }
    Channels value;
    for (std::size_t i = 0; i < value.size(); ++i)
      value[i] = from[i] + delta[i] * eased;
    Write(value);
  }
  // Writes the exact end value.
  void ApplyEnd();

 private:
  void ApplyShake(float eased, TweenRare& rare);
  // The target of a property the caller knows is a transform's.
  engine::Transform* node() const { return static_cast<engine::Transform*>(target); }
  void Write(const Channels& value) {
    switch (property) {
      case Property::kPosition:
      case Property::kShake:
        node()->SetPosition({value[0], value[1], value[2]});
        return;
      case Property::kPositionX:
      case Property::kPositionY:
      case Property::kPositionZ:
        WriteCoordinate(value[0]);
        return;
      case Property::kLocalPosition:
        node()->SetLocalPosition({value[0], value[1], value[2]});
        return;
      case Property::kRotation:
        node()->SetLocalEulerAngles({value[0], value[1], value[2]});
        return;
      case Property::kScale:
        node()->SetLocalScale({value[0], value[1], value[2]});
        return;
      case Property::kAlpha:
        static_cast<engine::FadeGroup*>(target)->alpha = value[0];
        return;
      case Property::kColor:
        static_cast<engine::Graphic*>(target)->color = {value[0], value[1], value[2], value[3]};
        return;
    }
  }
  // Only this coordinate is ours; the others stay as whoever else set them this frame.
  void WriteCoordinate(float value);
};

static_assert(sizeof(TweenSlot) == 128, "the hot record is two cache lines");

}  // namespace tween::detail
