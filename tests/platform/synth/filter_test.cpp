// Tests that the filters cut as two-pole filters should and that a sweeping cutoff works.
#include "platform/synth/filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/platform/synth/clip_analysis.h"

namespace synth {
namespace {

// Steady-state gain in dB for a sine at `hz`.
double GainDb(FilterKind kind, double cutoff, double q, double hz) {
  constexpr int kRate = 44100;
  StateVariableFilter filter(kind, q);
  filter.SetCutoff(cutoff, kRate);
  double in_sum = 0;
  double out_sum = 0;
  for (int n = 0; n < kRate; ++n) {
    const double in = std::sin(2 * std::numbers::pi * hz * n / kRate);
    const double out = filter.Process(in);
    if (n >= kRate / 2) {  // skip the filter settling
      in_sum += in * in;
      out_sum += out * out;
    }
  }
  // The sums are of squares, so they compare power and the factor is 10, not 20: half the power
  // reads as -3 dB.
  return 10 * std::log10(out_sum / in_sum);
}

// At the cutoff the gain of a low or high pass equals q: 0.707 gives -3 dB and 4 gives 12 dB. Two
// octaves away, two poles take off about 24 dB.
TEST(FilterTest, AttenuatesAsATwoPoleFilter) {
  const struct {
    FilterKind kind;
    double q;
    double hz;
    double db;  // expected gain, cutoff 1 kHz
  } kCases[] = {
      {FilterKind::kLowPass, 0.707, 100, 0.0},    {FilterKind::kLowPass, 0.707, 1000, -3.0},
      {FilterKind::kLowPass, 0.707, 4000, -24.5}, {FilterKind::kHighPass, 0.707, 4000, 0.0},
      {FilterKind::kHighPass, 0.707, 1000, -3.0}, {FilterKind::kHighPass, 0.707, 250, -24.1},
      {FilterKind::kBandPass, 4, 1000, 0.0},      {FilterKind::kBandPass, 4, 4000, -23.8},
      {FilterKind::kBandPass, 4, 250, -23.6},     {FilterKind::kLowPass, 4, 1000, 12.0},
  };
  for (const auto& c : kCases)
    EXPECT_NEAR(GainDb(c.kind, 1000, c.q, c.hz), c.db, 0.5)
        << static_cast<int>(c.kind) << " q " << c.q << " at " << c.hz << " Hz";
}

TEST(FilterTest, CutoffNearNyquistStaysStable) {
  for (int rate : {8000, 44100}) {
    StateVariableFilter filter(FilterKind::kLowPass, 20);
    // At a rate of 8000 this cutoff lies far above the 4000 Hz Nyquist limit, so the filter has to
    // cope with a cutoff the rate cannot hold.
    filter.SetCutoff(20000, rate);
    double peak = 0;
    // Alternating -1 and 1 is the fastest signal a rate can carry, and q 20 makes the filter
    // strongly resonant.
    for (int n = 0; n < rate; ++n)
      peak = std::max(peak, std::abs(filter.Process(n % 2 ? 1.0 : -1.0)));
    EXPECT_TRUE(std::isfinite(peak)) << rate;
    EXPECT_LT(peak, 100) << rate;
  }
}

TEST(FilterTest, SweepingCutoffClosesOverTheSound) {
  using testing::Frame;
  using testing::Rms;
  // The 2000 Hz tone starts well under the cutoff and ends well over it. Near 300 Hz a two-pole
  // filter passes about (300 / 2000) squared, or 0.02, which is inside the 0.05 allowed below.
  const engine::AudioClip clip = testing::RenderOk(
      "voice\n  freq 2000\n  env 1ms 0 1 1ms\n  hold 1\n  filter lowpass 8000 > 300\n");
  const double open = Rms(clip.samples, Frame(0.02), Frame(0.1));
  const double closed = Rms(clip.samples, Frame(0.9), Frame(0.98));
  EXPECT_GT(open, 0.6);
  EXPECT_LT(closed, 0.05 * open);
}

}  // namespace
}  // namespace synth
