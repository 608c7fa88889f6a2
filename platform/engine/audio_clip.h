// A sound in memory: 16-bit signed PCM samples, interleaved when there are two channels.
#pragma once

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

  double lengthSeconds() const {
    return sampleRate > 0 && channels > 0
               ? static_cast<double>(samples.size()) / channels / sampleRate
               : 0.0;
  }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
