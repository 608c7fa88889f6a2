// One tween's record in the pool: its target, timing and values, and how it reads and writes the
// property it animates.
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

struct TweenSlot {
  static constexpr std::uint32_t kNoSlot = UINT32_MAX;

  // Pool bookkeeping. The generation changes whenever the tween in this slot ends.
  std::uint32_t generation = 0;
  std::uint32_t next_free = kNoSlot;
  bool alive = false;

  bool paused = false;
  bool started = false;
  Property property = Property::kPosition;
  Ease ease = Ease::kOutQuad;
  RotateMode rotate_mode = RotateMode::kShortest;
  float duration = 0.0f;
  double delay_left = 0.0;
  double elapsed = 0.0;

  // Exactly one target is set; `owner` is its object, to tell when the target is destroyed.
  engine::Transform* transform = nullptr;
  engine::FadeGroup* fade_group = nullptr;
  engine::Graphic* graphic = nullptr;
  engine::Ref<engine::GameObject> owner;

  // Values run from `from` by `delta`; `to` is written exactly at the end.
  Channels from{};
  Channels delta{};
  Channels to{};

  // Shake settings; `to` holds the strength, and `from` the rest position once started.
  int vibrato = 0;
  float randomness = 0.0f;
  bool snapping = false;
  bool fade_out = true;
  ShakePath shake;

  Callback on_start;
  Callback on_complete;

  bool TargetAlive() const { return owner.get() != nullptr; }
  // Reads the start value (and, for a shake, lays out its path).
  void ReadStart();
  // Writes the value at eased progress `eased`.
  void Apply(float eased);
  // Writes the exact end value.
  void ApplyEnd();

 private:
  void Write(const Channels& value);
};

}  // namespace tween::detail
