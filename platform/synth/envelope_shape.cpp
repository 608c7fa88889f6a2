// An envelope laid out in samples for one sounding: its level at each sample.
#include "platform/synth/envelope_shape.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr double kMinAttackSeconds = 0.0005;
constexpr double kMinReleaseSeconds = 0.002;
// Steepness of the falling curve: about 22 dB down by its midpoint.
constexpr double kSteepness = 5;

std::int64_t Samples(double seconds, double minimum, int sample_rate) {
  return std::max<std::int64_t>(1, std::llround(std::max(seconds, minimum) * sample_rate));
}

// 1 at u = 0 falling to exactly 0 at u = 1.
double Fall(double u) {
  static const double kFloor = std::exp(-kSteepness);
  return (std::exp(-kSteepness * u) - kFloor) / (1 - kFloor);
}

}  // namespace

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
  return release_from_ * Fall(static_cast<double>(n - hold_) / static_cast<double>(release_));
}

}  // namespace synth
