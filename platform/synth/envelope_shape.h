// An envelope laid out in samples for one sounding: its level at each sample.
#pragma once

#include <cstdint>

#include "platform/synth/score.h"

namespace synth {

// The attack rises in a straight line; decay and release fall on an exponential-like curve
// that lands exactly on its target, so a voice is truly silent once its release ends. Very
// short attacks and releases are lengthened slightly, as a jump to or from full level clicks.
class EnvelopeShape {
 public:
  // `hold` is how long the note is held; percussive envelopes ignore it.
  EnvelopeShape(const Envelope& envelope, std::int64_t hold, int sample_rate);

  std::int64_t length() const { return length_; }  // samples until silence
  double LevelAt(std::int64_t n) const;

 private:
  double HeldLevel(std::int64_t n) const;

  std::int64_t attack_;
  std::int64_t decay_;
  std::int64_t release_;
  std::int64_t hold_;
  std::int64_t length_;
  double sustain_;
  bool percussive_;
  double release_from_;
};

}  // namespace synth
