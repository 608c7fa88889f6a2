// The clip being mixed: float frames, interleaved when stereo.
#include "platform/synth/mix_buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

// Starts as silence and sums every sound added, so overlapping sounds mix. Add works in runs that
// stop at the clip's end, then either wraps to the start or drops the rest.
MixBuffer::MixBuffer(int channels, std::int64_t frames, bool wrap)
    : channels_(channels),
      frames_(frames),
      wrap_(wrap),
      samples_(static_cast<std::size_t>(frames * channels), 0.0f) {}

void MixBuffer::Add(std::int64_t frame, const std::vector<float>& sound, double pan) {
  // An empty clip has nowhere to place sound, and the modulo below would divide by zero.
  if (frames_ == 0)
    return;
  // Maps pan -1..1 to an angle of 0..π/2, so the squares of the two gains sum to 1. Centre gives
  // about 0.707 on each side.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
  const float left = channels_ == 2 ? static_cast<float>(std::cos(angle)) : 1.0f;
  const float right = static_cast<float>(std::sin(angle));

  std::size_t from = 0;  // first sample of `sound` still to place
  std::int64_t at = frame;
  while (from < sound.size()) {
    if (at >= frames_) {
      if (!wrap_)
        return;
      // In a 1000-frame loop, 300 samples added at frame 900 put 100 at the end and 200 from frame
      // 0.
      at %= frames_;
    }
    const std::size_t count = std::min(sound.size() - from, static_cast<std::size_t>(frames_ - at));
    float* out = samples_.data() + at * channels_;
    if (channels_ == 1) {
      for (std::size_t i = 0; i < count; ++i)
        out[i] += sound[from + i];
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        out[2 * i] += sound[from + i] * left;
        out[2 * i + 1] += sound[from + i] * right;
      }
    }
    from += count;
    at += static_cast<std::int64_t>(count);
  }
}

}  // namespace synth
