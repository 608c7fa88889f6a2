// Drawing shake points and walking the path between them.
#include "platform/tween/shake_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tween {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// Returns a reference, so callers can write through it. An axis other than 0 or 1 reads as z.
float& Component(engine::Vec3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

engine::Vec3 Cross(engine::Vec3 a, engine::Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero-length vector has no direction, so it becomes the unit x vector instead of dividing by
// zero.
engine::Vec3 Normalized(engine::Vec3 v) {
  const float length = v.Length();
  return length > 0.0f ? v * (1.0f / length) : engine::Vec3{1.0f, 0.0f, 0.0f};
}

}  // namespace

void ShakePath::Begin(engine::Vec3 strength, float duration, int vibrato, float randomness,
                      bool fade_out) {
  strength_ = strength;
  randomness_ = std::clamp(randomness, 0.0f, 180.0f);
  fade_out_ = fade_out;
  // Vibrato 10 over 0.5 seconds gives 5 legs, hence 4 drawn points between the two resting ends. A
  // single leg runs from zero to zero and moves nothing.
  const double points = double(std::max(vibrato, 0)) * double(std::max(duration, 0.0f));
  legs_ = std::max(1, static_cast<int>(std::lround(points)));
  axis_count_ = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (Component(strength_, axis) != 0.0f)
      axes_[axis_count_++] = axis;
  }
  // With -1 here the first OffsetAt steps onto leg 0 and draws its end point; the zeroed ends make
  // that leg start at rest.
  leg_ = -1;
  leg_from_ = {};
  leg_to_ = {};
  direction_ = {};
  angle_ = 0.0f;
}

void ShakePath::TurnDirection(bool first, engine::Random& random) {
  switch (axis_count_) {
    case 1:
      // On a line the only way to turn is back.
      if (first) {
        Component(direction_, axes_[0]) = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
      } else {
        direction_ = direction_ * -1.0f;
      }
      return;
    case 2: {
      // From 30 degrees with a randomness of 90, the next angle falls between 120 and 300. The
      // fmod stops the angle growing from point to point.
      angle_ = first ? random.Range(0.0f, 360.0f)
                     : std::fmod(angle_ + 180.0f + random.Range(-randomness_, randomness_), 360.0f);
      direction_ = {};
      Component(direction_, axes_[0]) = std::cos(angle_ * kRadiansPerDegree);
      Component(direction_, axes_[1]) = std::sin(angle_ * kRadiansPerDegree);
      return;
    }
    case 3: {
      if (first) {
        // A uniform height and a uniform angle around the axis spread directions evenly over the
        // sphere. `ring` is the circle's radius at that height.
        const float z = random.Range(-1.0f, 1.0f);
        const float around = random.Range(0.0f, 360.0f) * kRadiansPerDegree;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction_ = {ring * std::cos(around), ring * std::sin(around), z};
        return;
      }
      // Tilt the opposite direction by up to `randomness` towards a random side.
      const engine::Vec3 back = direction_ * -1.0f;
      // The helper must not be nearly parallel to `back`, or their cross product would shrink
      // towards zero and lose its direction.
      const engine::Vec3 helper =
          std::abs(back.x) < 0.9f ? engine::Vec3{1.0f, 0.0f, 0.0f} : engine::Vec3{0.0f, 1.0f, 0.0f};
      const engine::Vec3 side_u = Normalized(Cross(back, helper));
      const engine::Vec3 side_v = Cross(back, side_u);
      const float side = random.Range(0.0f, 360.0f) * kRadiansPerDegree;
      const float tilt = random.Range(0.0f, randomness_) * kRadiansPerDegree;
      const engine::Vec3 toward = side_u * std::cos(side) + side_v * std::sin(side);
      // A tilt of 0 gives `back` itself and 180 the previous direction again. Normalizing stops
      // rounding errors building up along the chain.
      direction_ = Normalized(back * std::cos(tilt) + toward * std::sin(tilt));
      return;
    }
    default:
      return;
  }
}

engine::Vec3 ShakePath::DrawPoint(int index, engine::Random& random) {
  TurnDirection(index == 1, random);
  // With 5 legs, point 1 reaches 0.8 of the strength and point 4 reaches 0.2.
  const float reach = fade_out_ ? 1.0f - float(index) / float(legs_) : 1.0f;
  return {direction_.x * strength_.x * reach, direction_.y * strength_.y * reach,
          direction_.z * strength_.z * reach};
}

engine::Vec3 ShakePath::OffsetAt(float progress, engine::Random& random) {
  const float position = std::clamp(progress, 0.0f, 1.0f) * float(legs_);
  // Progress 1 would land one past the last leg; the cap keeps it there with a blend of 1.
  const int leg = std::min(static_cast<int>(position), legs_ - 1);
  // A long frame can skip legs, so they are stepped through one at a time and each point is still
  // drawn in turn.
  while (leg_ < leg) {
    ++leg_;
    leg_from_ = leg_to_;
    leg_to_ = leg_ + 1 < legs_ ? DrawPoint(leg_ + 1, random) : engine::Vec3{};
  }
  if (leg < leg_)
    return leg_from_;
  return engine::Lerp(leg_from_, leg_to_, position - float(leg));
}

}  // namespace tween
