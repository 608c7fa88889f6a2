// A two-pole state-variable filter (low-, high- or band-pass) whose cutoff may move each sample.
#pragma once

#include "platform/synth/score.h"

namespace synth {

// The trapezoidal form stays stable and smooth while the cutoff sweeps. Low- and high-pass
// fall 12 dB per octave past the cutoff; band-pass 6 dB per octave either side, with unit gain
// at the centre.
class StateVariableFilter {
 public:
  StateVariableFilter(FilterKind kind, double q);

  // Cutoffs are kept below 45% of the sample rate, where the filter still behaves.
  void SetCutoff(double hz, int sample_rate);
  double Process(double in);

 private:
  FilterKind kind_;
  double damping_;
  double a1_ = 0;
  double a2_ = 0;
  double a3_ = 0;
  double band_state_ = 0;
  double low_state_ = 0;
};

}  // namespace synth
