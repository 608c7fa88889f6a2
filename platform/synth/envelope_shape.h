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

  // The levels of samples 0, 1, 2, … in turn, as LevelAt gives them, but with a falling curve
  // stepped by a constant ratio each sample instead of an exponential (computed exactly again
  // every few thousand samples, so the two agree to about 1e-12).
  class Walker {
   public:
    explicit Walker(const EnvelopeShape& shape) : shape_(shape) {}
    double Next();

   private:
    // Fall(i / samples) of the stage `stage`, for i counting up from 0 in steps of 1.
    double Falling(int stage, std::int64_t i, std::int64_t samples);

    const EnvelopeShape& shape_;
    std::int64_t n_ = 0;
    int stage_ = 0;  // 1 decay, 2 release, once their curve has begun
    double curve_ = 1;
    double ratio_ = 1;
  };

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
