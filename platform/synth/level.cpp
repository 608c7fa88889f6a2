// Turns the float mix into 16-bit samples at a safe level.
#include "platform/synth/level.h"

#include <algorithm>
#include <cmath>

namespace synth {

std::vector<std::int16_t> ToPcm(const std::vector<float>& mix, double volume) {
  float peak = 0;
  for (float sample : mix)
    peak = std::max(peak, std::abs(sample));
  double scale = volume;
  if (peak * volume > kPeakCeiling)
    scale = kPeakCeiling / peak;

  std::vector<std::int16_t> pcm;
  pcm.reserve(mix.size());
  for (float sample : mix) {
    const long value = std::lround(sample * scale * 32767.0);
    pcm.push_back(static_cast<std::int16_t>(std::clamp(value, -32767L, 32767L)));
  }
  return pcm;
}

}  // namespace synth
