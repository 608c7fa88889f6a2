// The path of a position shake: a chain of random shake points around the rest position, each
// heading roughly back the way the last one came, visited at `vibrato` points per second.
#pragma once

#include "platform/engine/core/math.h"
#include "platform/engine/core/random.h"

namespace tween {

class ShakePath {
 public:
  // Starts a new path. Only the axes with a non-zero strength move. `randomness` (0 to 180
  // degrees) is how far each new direction may turn from the exact opposite of the previous one;
  // with `fade_out` the distance of the points falls linearly to 0 over the path.
  void Begin(engine::Vec3 strength, float duration, int vibrato, float randomness, bool fade_out);

  // The offset from the rest position at `progress` (0 to 1, clamped). Points are drawn from
  // `random` the first time the path reaches them, so the draws follow the path's order whatever
  // the frame rate. The path starts and ends at a zero offset. Progress that moves backwards
  // (an ease that overshoots) holds at the start of the current leg rather than redrawing.
  engine::Vec3 OffsetAt(float progress, engine::Random& random);

  // Legs of the path: one more than the shake points between the start and the end.
  int legCount() const { return legs_; }

 private:
  void TurnDirection(bool first, engine::Random& random);
  engine::Vec3 DrawPoint(int index, engine::Random& random);

  engine::Vec3 strength_{};
  float randomness_ = 0.0f;
  bool fade_out_ = true;
  int legs_ = 1;
  int axes_[3] = {};
  int axis_count_ = 0;
  // The leg whose end points are held below; -1 before the first offset.
  int leg_ = -1;
  engine::Vec3 leg_from_{};
  engine::Vec3 leg_to_{};
  engine::Vec3 direction_{};
  float angle_ = 0.0f;  // the direction's angle in degrees when exactly two axes move
};

}  // namespace tween
