// A two-pole state-variable filter (low-, high- or band-pass) whose cutoff may move each sample.
#include "platform/synth/filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

// Runs each sample through two state values, from which the low, band and high outputs are all
// derived. SetCutoff must come before the first Process, as the coefficients start at 0. It leaves
// the states alone, so the cutoff can move mid-sound.
StateVariableFilter::StateVariableFilter(FilterKind kind, double q)
    : kind_(kind), damping_(1 / q) {}

void StateVariableFilter::SetCutoff(double hz, int sample_rate) {
  // The tangent below grows without bound towards half the sample rate. At 48000 Hz, a cutoff of
  // 30000 becomes 21600.
  const double limited = std::clamp(hz, 1.0, 0.45 * sample_rate);
  const double g = std::tan(std::numbers::pi * limited / sample_rate);
  a1_ = 1 / (1 + g * (g + damping_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

double StateVariableFilter::Process(double in) {
  const double v3 = in - low_state_;
  const double band = a1_ * band_state_ + a2_ * v3;
  const double low = low_state_ + a2_ * band_state_ + a3_ * v3;
  // Updated only after `low` is computed, which needs the old band state.
  band_state_ = 2 * band - band_state_;
  low_state_ = 2 * low - low_state_;
  switch (kind_) {
    case FilterKind::kLowPass:
      return low;
    case FilterKind::kHighPass:
      return in - damping_ * band - low;
    case FilterKind::kBandPass:
      return damping_ * band;
  }
  return low;
}

}  // namespace synth
