// A feedback delay added to the whole mix.
#include "platform/synth/echo.h"

#include <cmath>

namespace synth {
namespace {

// Echoes quieter than this are left out of a loop's settled state.
constexpr double kSettled = 1e-6;

// Repeats until an echo is `level` times the sound.
double RepeatsDownTo(double feedback, double level) {
  return feedback > 0 ? std::ceil(std::log(level) / std::log(feedback)) + 1 : 1;
}

}  // namespace

std::int64_t EchoTailFrames(std::int64_t delay_frames, double feedback) {
  return delay_frames * static_cast<std::int64_t>(RepeatsDownTo(feedback, 1e-3));
}

void ApplyEcho(std::vector<float>& samples, int channels, std::int64_t delay_frames,
               double feedback, double mix, bool loop) {
  const auto frames = static_cast<std::int64_t>(samples.size()) / channels;
  if (frames == 0 || delay_frames <= 0 || mix <= 0)
    return;
  const std::vector<float> dry = samples;
  std::vector<double> line(static_cast<std::size_t>(delay_frames * channels), 0.0);
  std::size_t position = 0;

  // A loop plays round silently first, filling the delay line with what it holds in steady
  // play; the last round is the one kept.
  const std::int64_t rounds =
      loop ? static_cast<std::int64_t>(
                 std::ceil(RepeatsDownTo(feedback, kSettled) * static_cast<double>(delay_frames) /
                           static_cast<double>(frames))) +
                 1
           : 1;
  for (std::int64_t round = 0; round < rounds; ++round) {
    const bool keep = round == rounds - 1;
    for (std::size_t i = 0; i < dry.size(); ++i) {
      const double echoed = line[position];
      line[position] = dry[i] + feedback * echoed;
      if (++position == line.size())
        position = 0;
      if (keep)
        samples[i] = static_cast<float>(dry[i] + mix * echoed);
    }
  }
}

}  // namespace synth
