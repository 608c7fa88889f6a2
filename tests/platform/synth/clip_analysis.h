// Helpers the synth tests share: rendering a score that must succeed, and measuring a clip.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/media/audio_clip.h"
#include "platform/synth/render.h"

namespace synth::testing {

// Renders score text to a clip and reduces its 16-bit samples to numbers a test can compare. A
// test usually calls RenderOk, turns times into indices with Frame, and hands index ranges to the
// measuring functions. Those treat the vector as one run of samples, so a stereo clip has to pass
// through Channel first. A score that does not render records a failure and yields a default clip,
// and the test keeps running.
inline engine::AudioClip RenderOk(std::string_view text, int sample_rate = 44100) {
  auto result = RenderScore(text, "test", sample_rate);
  if (const ScoreError* error = std::get_if<ScoreError>(&result)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  return std::get<engine::AudioClip>(std::move(result));
}

inline std::vector<std::int16_t> Channel(const engine::AudioClip& clip, int channel) {
  std::vector<std::int16_t> out;
  // Samples are interleaved: with 2 channels, channel 1 takes indices 1, 3, 5. The channel count
  // must be positive for the index to advance.
  for (std::size_t i = static_cast<std::size_t>(channel); i < clip.samples.size();
       i += static_cast<std::size_t>(clip.channels))
    out.push_back(clip.samples[i]);
  return out;
}

// Rounds to the nearest frame: 0.125 s at 44100 is 5512.5, giving 5513. Seconds must not be
// negative, as the result is unsigned.
inline std::size_t Frame(double seconds, int sample_rate = 44100) {
  return static_cast<std::size_t>(std::llround(seconds * sample_rate));
}

// Sign changes in [begin, end), ignoring exact zeros.
inline int ZeroCrossings(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end) {
  int count = 0;
  // Holds the last nonzero sign, so 5, 0, -3 counts once and 5, 0, 3 not at all.
  int last = 0;
  for (std::size_t i = begin; i < end && i < s.size(); ++i) {
    const int sign = (s[i] > 0) - (s[i] < 0);
    if (sign != 0 && last != 0 && sign != last)
      ++count;
    if (sign != 0)
      last = sign;
  }
  return count;
}

// Root mean square over [begin, end), as a fraction of full scale.
inline double Rms(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end) {
  double sum = 0;
  end = std::min(end, s.size());
  for (std::size_t i = begin; i < end; ++i)
    sum += static_cast<double>(s[i]) * s[i];
  // An empty range gives 0 instead of dividing by zero.
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) / 32767.0 : 0.0;
}

inline int Peak(const std::vector<std::int16_t>& s, std::size_t begin = 0,
                std::size_t end = SIZE_MAX) {
  int peak = 0;
  for (std::size_t i = begin; i < end && i < s.size(); ++i)
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

// The largest jump between neighbouring samples.
inline int LargestStep(const std::vector<std::int16_t>& s) {
  int step = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

}  // namespace synth::testing
