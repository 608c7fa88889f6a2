// An envelope laid out in samples for one sounding: its level at each sample.
#include "platform/synth/envelope_shape.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

// Fixes the length of each stage in samples once, then finds a level by the stage a sample falls
// in. HeldLevel covers attack, decay and sustain, and LevelAt adds the release and the silence
// around it. Walker goes through the same stages in order, replacing most exponentials with a
// multiplication.
constexpr double kMinAttackSeconds = 0.0005;
constexpr double kMinReleaseSeconds = 0.002;
// Steepness of the falling curve: about 22 dB down by its midpoint.
constexpr double kSteepness = 5;

// Never less than one sample, so dividing by the result is defined. An attack of 0 at 48000 Hz
// becomes 24 samples.
std::int64_t Samples(double seconds, double minimum, int sample_rate) {
  return std::max<std::int64_t>(1, std::llround(std::max(seconds, minimum) * sample_rate));
}

const double kFloor = std::exp(-kSteepness);

// 1 at u = 0 falling to exactly 0 at u = 1, from its exponential part e^(-kSteepness·u).
double FallFrom(double curve) {
  // The raw exponential still has e^-5, about 0.0067, left at u = 1. Subtracting that and
  // rescaling makes the fall start at 1 and end at exactly 0.
  return (curve - kFloor) / (1 - kFloor);
}
double Fall(double u) {
  return FallFrom(std::exp(-kSteepness * u));
}

// The walker's curve is computed exactly every this many samples.
constexpr std::int64_t kAnchor = 4096;

}  // namespace

// Members are initialised in declaration order, and `release_from_` must stay last because
// HeldLevel reads the stage lengths and sustain. It holds the level at letting go: a note released
// halfway up its attack falls from 0.5, without a jump to sustain.
EnvelopeShape::EnvelopeShape(const Envelope& envelope, std::int64_t hold, int sample_rate)
    : attack_(Samples(envelope.attack, kMinAttackSeconds, sample_rate)),
      decay_(envelope.percussive ? Samples(envelope.decay, kMinReleaseSeconds, sample_rate)
                                 : std::llround(envelope.decay * sample_rate)),
      release_(envelope.percussive ? 0
                                   : Samples(envelope.release, kMinReleaseSeconds, sample_rate)),
      hold_(envelope.percussive ? attack_ + decay_ : std::max<std::int64_t>(hold, 0)),
      length_(hold_ + release_),
      sustain_(envelope.sustain),
      percussive_(envelope.percussive),
      release_from_(HeldLevel(hold_)) {}

double EnvelopeShape::HeldLevel(std::int64_t n) const {
  if (n < attack_)
    return static_cast<double>(n) / static_cast<double>(attack_);
  const std::int64_t into_decay = n - attack_;
  if (into_decay < decay_)
    return sustain_ + (1 - sustain_) * Fall(static_cast<double>(into_decay) / decay_);
  return percussive_ ? 0 : sustain_;
}

double EnvelopeShape::LevelAt(std::int64_t n) const {
  if (n < 0 || n >= length_)
    return 0;
  if (n < hold_)
    return HeldLevel(n);
  // A percussive envelope has no release and its length equals its hold, so it returns before this
  // division by `release_`.
  return release_from_ * Fall(static_cast<double>(n - hold_) / static_cast<double>(release_));
}

double EnvelopeShape::Walker::Falling(int stage, std::int64_t i, std::int64_t samples) {
  // A new stage needs its own ratio and starting point. Within a stage the ratio is constant, and
  // the exact value at each anchor clears the rounding error that repeated multiplication builds
  // up.
  if (stage != stage_ || i % kAnchor == 0) {
    if (stage != stage_)
      ratio_ = std::exp(-kSteepness / static_cast<double>(samples));
    stage_ = stage;
    curve_ = std::exp(-kSteepness * static_cast<double>(i) / static_cast<double>(samples));
  } else {
    curve_ *= ratio_;
  }
  return FallFrom(curve_);
}

double EnvelopeShape::Walker::Next() {
  const EnvelopeShape& e = shape_;
  const std::int64_t n = n_++;
  if (n < 0 || n >= e.length_)
    return 0;
  if (n < e.hold_) {
    if (n < e.attack_)
      return static_cast<double>(n) / static_cast<double>(e.attack_);
    const std::int64_t into_decay = n - e.attack_;
    if (into_decay < e.decay_)
      return e.sustain_ + (1 - e.sustain_) * Falling(1, into_decay, e.decay_);
    return e.percussive_ ? 0 : e.sustain_;
  }
  return e.release_from_ * Falling(2, n - e.hold_, e.release_);
}

}  // namespace synth
