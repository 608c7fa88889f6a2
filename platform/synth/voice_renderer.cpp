// Renders one sounding of a voice: oscillator, glides, modulation, filters and envelope.
#include "platform/synth/voice_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/synth/envelope_shape.h"
#include "platform/synth/filter.h"
#include "platform/synth/oscillator.h"
#include "platform/synth/sine_steps.h"

namespace synth {
namespace {

// A value moving from `from` to `to` over a number of samples, by equal ratios (exponential)
// or equal steps (linear), then staying at `to`.
class Ramp {
 public:
  // At least one sample is counted, so the divisions below never divide by zero.
  Ramp(double from, double to, std::int64_t samples, bool exponential)
      : value_(from), to_(to), remaining_(std::max<std::int64_t>(samples, 1)) {
    // Equal ratios need both ends above zero; otherwise the ramp falls back to equal steps. From
    // 100 to 400 over 2 samples the ratio is 2, giving 100, 200, 400.
    exponential_ = exponential && from > 0 && to > 0;
    step_ = exponential_ ? std::pow(to / from, 1.0 / static_cast<double>(remaining_))
                         : (to - from) / static_cast<double>(remaining_);
    // A constant ramp reports that it is not moving, which spares the render loop from setting the
    // same cutoff again.
    if (from == to)
      remaining_ = 0;
  }

  double value() const { return value_; }
  bool moving() const { return remaining_ > 0; }

  void Advance() {
    if (remaining_ == 0)
      return;
    // The last step assigns the target itself, so rounding gathered over many steps does not
    // remain.
    if (--remaining_ == 0)
      value_ = to_;
    else
      value_ = exponential_ ? value_ * step_ : value_ + step_;
  }

 private:
  double value_;
  double to_;
  std::int64_t remaining_;
  bool exponential_ = false;
  double step_ = 0;
};

std::int64_t Frames(double seconds, int sample_rate) {
  return std::llround(seconds * sample_rate);
}

// A glide of 0 seconds runs over the whole sounding.
Ramp GlideRamp(double from, double to, const Glide& glide, std::int64_t whole, int sample_rate,
               bool exponential) {
  const std::int64_t samples = glide.seconds > 0 ? Frames(glide.seconds, sample_rate) : whole;
  return Ramp(from, to, samples, exponential);
}

}  // namespace

std::int64_t SoundingEnd(const Sounding& sounding, int sample_rate) {
  // Builds the envelope from the same inputs as RenderSounding, so both agree on the length.
  const EnvelopeShape envelope(sounding.voice->envelope, sounding.hold, sample_rate);
  return Frames(sounding.voice->at, sample_rate) + envelope.length();
}

std::int64_t RenderSounding(const Sounding& sounding, int sample_rate, std::vector<float>& out) {
  const Voice& voice = *sounding.voice;
  const EnvelopeShape envelope(voice.envelope, sounding.hold, sample_rate);
  const std::int64_t length = envelope.length();
  // Discards whatever the caller's buffer held, so one buffer can be reused between soundings.
  out.assign(static_cast<std::size_t>(length), 0.0f);

  const double rate = sample_rate;
  // A fixed pitch is already in Hz. Otherwise the glide ends are semitones turned into ratios of
  // the note: 12 gives 2, so a 440 Hz note starts at 880 Hz.
  const double base = voice.fixed_pitch ? 1 : sounding.note_hz;
  const double pitch_from = voice.fixed_pitch ? voice.pitch.from : std::exp2(voice.pitch.from / 12);
  const double pitch_to = voice.fixed_pitch ? voice.pitch.to : std::exp2(voice.pitch.to / 12);
  Ramp pitch =
      GlideRamp(base * pitch_from, base * pitch_to, voice.pitch, length, sample_rate, true);
  Ramp fm_index =
      GlideRamp(voice.fm_index.from, voice.fm_index.to, voice.fm_index, length, sample_rate, false);

  // filters[i] and cutoffs[i] belong together, so both lists must be filled in the same order.
  std::vector<StateVariableFilter> filters;
  std::vector<Ramp> cutoffs;
  for (const Filter& filter : voice.filters) {
    filters.emplace_back(filter.kind, filter.q);
    cutoffs.push_back(
        GlideRamp(filter.cutoff.from, filter.cutoff.to, filter.cutoff, length, sample_rate, true));
    // The loop sets a cutoff only while its ramp moves, so a steady filter gets its cutoff here
    // alone.
    filters.back().SetCutoff(filter.cutoff.from, sample_rate);
  }

  std::vector<double> arpeggio;
  for (double semitones : voice.arpeggio.semitones)
    arpeggio.push_back(std::exp2(semitones / 12));
  const Vibrato& vibrato = voice.vibrato;
  const bool has_vibrato = vibrato.rate > 0 && vibrato.depth > 0;
  const std::int64_t vibrato_start = Frames(vibrato.delay, sample_rate);

  Oscillator oscillator(voice, sounding.seed);
  SineSteps vibrato_wave;
  const double vibrato_step = vibrato.rate / rate;
  // This already includes the voice gain, so voice.gain must not be applied again.
  const double gain = sounding.gain;
  EnvelopeShape::Walker levels(envelope);
  for (std::int64_t n = 0; n < length; ++n) {
    double hz = pitch.value();
    if (has_vibrato && n >= vibrato_start) {
      // Time counts from the end of the delay, so the vibrato starts at phase zero. Depth is in
      // semitones: at depth 12, a wave value of 1 doubles the frequency.
      const double t = static_cast<double>(n - vibrato_start) / rate;
      hz *= std::exp2(vibrato.depth * vibrato_wave.Next(vibrato.rate * t, vibrato_step) / 12);
    }
    if (!arpeggio.empty()) {
      // Counts the steps elapsed and wraps around the list. At rate 8 and 48000 Hz, frame 6000 is
      // 0.125 seconds in, which selects the second offset.
      const auto index =
          static_cast<std::size_t>(static_cast<double>(n) / rate * voice.arpeggio.rate);
      hz *= arpeggio[index % arpeggio.size()];
    }
    // The oscillator takes cycles per sample. The cap of 0.45 stays below the 0.5 limit of sampled
    // sound; at 48000 Hz it is 21600 Hz.
    double sample = oscillator.Next(std::min(hz / rate, 0.45), fm_index.value());
    for (std::size_t i = 0; i < filters.size(); ++i) {
      if (cutoffs[i].moving()) {
        cutoffs[i].Advance();
        filters[i].SetCutoff(cutoffs[i].value(), sample_rate);
      }
      // Filters run in series, each fed the output of the one before.
      sample = filters[i].Process(sample);
    }
    out[static_cast<std::size_t>(n)] = static_cast<float>(sample * levels.Next() * gain);
    // Advanced after use, so the first sample gets the starting pitch and index.
    pitch.Advance();
    fm_index.Advance();
  }
  // The `at` delay is returned as an offset and is not written to `out` as silence.
  return sounding.start + Frames(voice.at, sample_rate);
}

}  // namespace synth
