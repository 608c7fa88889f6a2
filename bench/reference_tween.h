// The reference the tween system is measured against: tweens as a straightforward header-only
// tween library makes them. Each tween is an object of its own on the heap, holding its from and
// to values, its duration and progress, the easing as a function object and the steps that
// write the value as a list of function objects. The same work as the game's tweens: a node's
// position, rotation and scale, eased out-quad, written through the transform's setters.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

class ReferenceTween {
 public:
  using Value = std::array<float, 3>;

  ReferenceTween(Value from, Value to, float duration) : from_(from), to_(to), duration_(duration) {
    ease_ = [](float t) { return t * (2.0f - t); };
  }
  void OnStep(std::function<void(const Value&)> step) { steps_.push_back(std::move(step)); }

  // Moves on by `dt` seconds and writes the value; true once the tween is over.
  bool Step(float dt) {
    elapsed_ = std::min(elapsed_ + dt, duration_);
    const float eased = ease_(duration_ > 0 ? elapsed_ / duration_ : 1.0f);
    Value value;
    for (std::size_t i = 0; i < value.size(); ++i)
      value[i] = from_[i] + (to_[i] - from_[i]) * eased;
    for (const auto& step : steps_)
      step(value);
    return elapsed_ >= duration_;
  }

 private:
  Value from_;
  Value to_;
  float duration_;
  float elapsed_ = 0.0f;
  std::function<float(float)> ease_;
  std::vector<std::function<void(const Value&)>> steps_;
};

// Every live tween, advanced in the order it was made; finished ones are dropped.
class ReferenceTweens {
 public:
  ReferenceTween& Add(ReferenceTween::Value from, ReferenceTween::Value to, float duration) {
    tweens_.push_back(std::make_unique<ReferenceTween>(from, to, duration));
    return *tweens_.back();
  }
  void Advance(float dt) {
    std::erase_if(tweens_, [dt](const auto& tween) { return tween->Step(dt); });
  }
  std::size_t size() const { return tweens_.size(); }

 private:
  std::vector<std::unique_ptr<ReferenceTween>> tweens_;
};

}  // namespace bench
