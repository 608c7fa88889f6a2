// One voice's waveform, sample by sample, at a frequency that may change every sample.
#include "platform/synth/oscillator.h"

#include <cmath>
#include <numbers>

namespace synth {
namespace {

// Turns a running phase, counted in cycles from 0 to 1, into one sample per call. Next shapes the
// sample from the current phase and only then advances it, so a change of frequency bends the
// pitch without a jump in phase. FM keeps a second phase for its modulator.
constexpr double kTwoPi = 2 * std::numbers::pi;

double Wrap(double phase) {
  return phase - std::floor(phase);
}

// Correction near a jump of -2 at phase 0, spread over one sample either side.
double EdgeCorrection(double phase, double cycles) {
  // With cycles 0.01, phase 0.005 gives x = 0.5 and a result of -0.25, so a rising square edge
  // reads 0.75 there, and -0.75 at phase 0.995.
  if (phase < cycles) {
    const double x = phase / cycles;
    return x + x - x * x - 1;
  }
  if (phase > 1 - cycles) {
    const double x = (phase - 1) / cycles;
    return x * x + x + x + 1;
  }
  return 0;
}

}  // namespace

Oscillator::Oscillator(const Voice& voice, std::uint32_t seed)
    : wave_(voice.wave), pulse_width_(voice.pulse_width), fm_ratio_(voice.fm_ratio), noise_(seed) {}

double Oscillator::Next(double cycles, double fm_index) {
  const double t = phase_;
  double out = 0;
  switch (wave_) {
    case Wave::kSine:
      out = sine_.Next(t, cycles);
      break;
    case Wave::kSquare:
      out = (t < pulse_width_ ? 1.0 : -1.0) + EdgeCorrection(t, cycles) -
            EdgeCorrection(Wrap(t + 1 - pulse_width_), cycles);
      break;
    case Wave::kSaw: {
      const double shifted = Wrap(t + 0.5);
      out = 2 * shifted - 1 - EdgeCorrection(shifted, cycles);
      break;
    }
    case Wave::kTriangle:
      out = t < 0.25 ? 4 * t : t < 0.75 ? 2 - 4 * t : 4 * t - 4;
      break;
    case Wave::kNoise:
      out = noise_.Next();
      break;
    case Wave::kFm:
      // The step passed to modulator_ must equal the advance below, or its rotation would part
      // from modulator_phase_.
      out = std::sin(kTwoPi * t + fm_index * modulator_.Next(modulator_phase_, cycles * fm_ratio_));
      modulator_phase_ = Wrap(modulator_phase_ + cycles * fm_ratio_);
      break;
  }
  phase_ = Wrap(phase_ + cycles);
  return out;
}

}  // namespace synth
