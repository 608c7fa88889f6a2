// One voice's waveform, sample by sample, at a frequency that may change every sample.
#pragma once

#include <cstdint>

#include "platform/synth/noise.h"
#include "platform/synth/score.h"
#include "platform/synth/sine_steps.h"

namespace synth {

// Every wave but the square starts at zero and rises, so a voice begins without a step. The
// saw and square edges are smoothed (polynomial band-limiting) to keep high notes from
// aliasing into harsh tones.
class Oscillator {
 public:
  Oscillator(const Voice& voice, std::uint32_t seed);

  // `cycles` is the frequency over the sample rate, below 0.5; `fm_index` is used by fm only.
  double Next(double cycles, double fm_index);

 private:
  Wave wave_;
  double pulse_width_;
  double fm_ratio_;
  double phase_ = 0;
  double modulator_phase_ = 0;
  Noise noise_;
  SineSteps sine_;
  SineSteps modulator_;
};

}  // namespace synth
