// A sound in memory: 16-bit signed PCM samples, interleaved when there are two channels.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;
  // A clip still being made on another thread (sounds are synthesised while the game already
  // runs): its name, rate, channels and length hold from the start; its samples may be read
  // only once ready() says so. The maker writes the samples, then sets the flag.
  std::shared_ptr<const std::atomic<bool>> madeFlag;
  std::int64_t madeFrames = 0;

  bool ready() const { return !madeFlag || madeFlag->load(std::memory_order_acquire); }
  double lengthSeconds() const {
    if (sampleRate <= 0 || channels <= 0)
      return 0.0;
    const double frames =
        madeFlag ? static_cast<double>(madeFrames) : static_cast<double>(samples.size()) / channels;
    return frames / sampleRate;
  }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
