// A sound in memory: 16-bit signed PCM samples, interleaved when there are two channels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How a clip still being made (on another thread) tells whether it is done, and is asked for.
class ClipMaking {
 public:
  virtual ~ClipMaking() = default;
  // Whether the samples are made; once true, it stays true.
  virtual bool made() const = 0;
  // Asks for the clip to be made soon: some are made only once asked for. Any thread.
  virtual void Request() const = 0;
};

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;
  // Set on a clip still being made on another thread (sounds are synthesised while the game
  // already runs): its name, rate, channels and length (`madeFrames`) hold from the start; its
  // samples may be read only once ready() says so.
  std::shared_ptr<const ClipMaking> making;
  std::int64_t madeFrames = 0;

  bool ready() const { return !making || making->made(); }
  // Asks for a clip not made yet; nothing for one that is.
  void Request() const {
    if (making)
      making->Request();
  }
  double lengthSeconds() const {
    if (sampleRate <= 0 || channels <= 0)
      return 0.0;
    const double frames =
        making ? static_cast<double>(madeFrames) : static_cast<double>(samples.size()) / channels;
    return frames / sampleRate;
  }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
