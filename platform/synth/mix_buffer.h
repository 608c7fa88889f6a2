// The clip being mixed: float frames, interleaved when stereo.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

// A looping clip wraps whatever runs past its end back onto its start, so release tails and
// echoes carry across the loop point; other clips drop it.
class MixBuffer {
 public:
  MixBuffer(int channels, std::int64_t frames, bool wrap);

  // Adds a mono sound from `frame` on, placed by an equal-power pan when stereo (centre is
  // -3 dB per side).
  void Add(std::int64_t frame, const std::vector<float>& sound, double pan);

  int channels() const { return channels_; }
  std::int64_t frames() const { return frames_; }
  std::vector<float>& samples() { return samples_; }

 private:
  int channels_;
  std::int64_t frames_;
  bool wrap_;
  std::vector<float> samples_;
};

}  // namespace synth
