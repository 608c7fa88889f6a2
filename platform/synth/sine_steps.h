// sin(2π·phase) for a phase that mostly moves by the same step from one sample to the next: while
// the step holds, each value comes from the last by one rotation instead of a sine. Whenever the
// step changes, and every kAnchor samples, the value is computed exactly again, so it agrees with
// std::sin to about 1e-12, far below a 16-bit step, and the same calls give the same values.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace synth {

class SineSteps {
 public:
  // `phase` is this sample's, in cycles; the next call's phase must be phase + step (mod 1).
  double Next(double phase, double step) {
    double value;
    if (rotating_ && count_ < kAnchor) {
      const double s = sin_ * step_cos_ + cos_ * step_sin_;
      cos_ = cos_ * step_cos_ - sin_ * step_sin_;
      sin_ = s;
      ++count_;
      value = sin_;
    } else {
      value = std::sin(kTwoPi * phase);
      rotating_ = false;
      if (step == step_) {
        // A steady run: rotate from here on.
        sin_ = value;
        cos_ = std::cos(kTwoPi * phase);
        if (step != factors_for_) {
          step_sin_ = std::sin(kTwoPi * step);
          step_cos_ = std::cos(kTwoPi * step);
          factors_for_ = step;
        }
        rotating_ = true;
        count_ = 0;
      }
    }
    if (step != step_) {
      rotating_ = false;
      step_ = step;
    }
    return value;
  }

 private:
  static constexpr double kTwoPi = 2 * std::numbers::pi;
  static constexpr int kAnchor = 4096;

  double step_ = std::numeric_limits<double>::quiet_NaN();
  double factors_for_ = std::numeric_limits<double>::quiet_NaN();
  double step_sin_ = 0;
  double step_cos_ = 1;
  double sin_ = 0;
  double cos_ = 1;
  int count_ = 0;
  bool rotating_ = false;
};

}  // namespace synth
