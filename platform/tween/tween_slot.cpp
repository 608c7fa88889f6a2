// Reading and writing the animated property of a tween.
#include "platform/tween/tween_slot.h"

#include <cmath>

#include "platform/engine/core/engine.h"

namespace tween::detail {

namespace {

engine::Vec3 AsVec3(const Channels& c) {
  return {c[0], c[1], c[2]};
}
Channels FromVec3(engine::Vec3 v) {
  return {v.x, v.y, v.z, 0.0f};
}
Channels FromColor(engine::Color c) {
  return {c.r, c.g, c.b, c.a};
}

// The same angle as `degrees`, moved into [-180, 180].
float ShortestTurn(float degrees) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 becomes
  // -10, -270 becomes 90 and 540 becomes 180.
  float turn = std::fmod(degrees, 360.0f);
  if (turn > 180.0f)
    turn -= 360.0f;
  if (turn < -180.0f)
    turn += 360.0f;
  return turn;
}

}  // namespace

// Runs at the first advance after the delay, so the tween starts from where the property stands
// then, not where it stood at creation. Single-value properties use channel 0 only.
void TweenSlot::ReadStart(TweenRare* rare) {
  switch (property) {
    case Property::kPosition:
    case Property::kShake:
      from = FromVec3(transform()->position());
      break;
    case Property::kPositionX:
      from[0] = transform()->position().x;
      break;
    case Property::kPositionY:
      from[0] = transform()->position().y;
      break;
    case Property::kPositionZ:
      from[0] = transform()->position().z;
      break;
    case Property::kLocalPosition:
      from = FromVec3(transform()->localPosition());
      break;
    case Property::kRotation:
      from = FromVec3(transform()->localEulerAngles());
      break;
    case Property::kScale:
      from = FromVec3(transform()->localScale());
      break;
    case Property::kAlpha:
      from[0] = fade_group()->alpha;
      break;
    case Property::kColor:
      from = FromColor(graphic()->color);
      break;
  }
  // A shake has no delta, because `to` holds its strength per axis. `rare` must not be null here;
  // ShakePosition takes the record when it makes the tween.
  if (property == Property::kShake) {
    rare->shake.Begin(AsVec3(to), duration, rare->vibrato, rare->randomness, rare->fade_out);
    return;
  }
  for (std::size_t i = 0; i < delta.size(); ++i) {
    // On the shortest way from 350 to 10 degrees, -340 becomes 20. Apply then runs up towards 370
    // and ApplyEnd writes 10, the same angle.
    delta[i] = to[i] - from[i];
    if (property == Property::kRotation && rotate_mode == RotateMode::kShortest) {
      delta[i] = ShortestTurn(delta[i]);
    }
  }
}

void TweenSlot::WriteCoordinate(float value) {
  engine::Vec3 p = transform()->position();
  (property == Property::kPositionX ? p.x : property == Property::kPositionY ? p.y : p.z) = value;
  transform()->SetPosition(p);
}

void TweenSlot::ApplyShake(float eased, TweenRare& rare) {
  // The ease sets the pace along the path, and new points draw from the engine's decoration
  // random.
  engine::Vec3 p =
      AsVec3(from) + rare.shake.OffsetAt(eased, engine::Engine::Current().decorationRandom());
  if (rare.snapping) {
    // Only the shaken axes are rounded, so a still axis keeps its exact value.
    const engine::Vec3 strength = AsVec3(to);
    if (strength.x != 0.0f)
      p.x = std::round(p.x);
    if (strength.y != 0.0f)
      p.y = std::round(p.y);
    if (strength.z != 0.0f)
      p.z = std::round(p.z);
  }
  Write(FromVec3(p));
}

// A shake ends where it started; everything else on the end value given.
void TweenSlot::ApplyEnd() {
  // Writing `to` itself avoids the rounding of `from` + `delta`.
  Write(property == Property::kShake ? from : to);
}

}  // namespace tween::detail
