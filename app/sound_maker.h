// Makes the game's sound clips while the game already runs, so the first frame waits for no
// sound. Every score is read and laid out at once (a bad one is a warning and left out), which
// fixes each clip's name and length; the samples are then read back from the clip cache or
// synthesised on lowest-priority threads. The sounds named first come first, then the effects,
// shorter before longer. A looping piece (music) not named first is made only once it is asked
// for (AudioClip::Request), so a round holds only the music it plays. A clip reports ready()
// once made. While held (the window is away) only clips asked for are made.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/clip_cache.h"
#include "platform/engine/media/audio_clip.h"

namespace engine {
class Log;
}

namespace app {

// The sounds the home screen plays, made before the others.
inline const std::vector<std::string> kHomeScreenSounds = {"menu-bg", "button"};

class SoundMaker {
 public:
  // `threads` 0 means one per usable core, at most eight; a build without threads makes every
  // clip here. The log must outlive the maker.
  SoundMaker(const std::filesystem::path& folder, ClipCache cache, engine::Log& log,
             const std::vector<std::string>& first, int threads = 0);
  SoundMaker(const SoundMaker&) = delete;
  SoundMaker& operator=(const SoundMaker&) = delete;
  // Stops the workers: a clip not made by then stays silent (asking for it does nothing).
  ~SoundMaker();

  // One clip per score that parsed, in file order.
  const std::vector<engine::AudioClipRef>& clips() const { return clips_; }
  // Asks for every clip and blocks until all are made.
  void Wait();
  // Held, the workers finish the clip they are making and then make only the clips asked for
  // until released.
  void Hold(bool held);
  // Nothing is being made or waits to be: every clip not made on request is made, and every
  // clip asked for.
  bool idle() const;
  // No clip is being made at this moment, and none is asked for (held, none will be until one
  // is asked for or the maker is released).
  bool resting() const;
  // The clips made so far.
  std::size_t made() const;

 private:
  struct Job;
  // What the workers and the clips' requests share; it outlives the maker while clips remain.
  struct Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::size_t> asked;  // jobs asked for, to be made before the rest
    std::size_t next = 0;           // the next job made unasked, in order
    std::size_t made = 0;
    std::size_t madeAhead = 0;  // of the jobs not made on request
    std::size_t making = 0;     // jobs taken and not made yet
    bool held = false;
    bool stop = false;
  };
  class Making;
  void Work();
  // Reads a clip from the cache or renders it; false once stopping.
  bool Make(Job& job);
  // The next job to make, or none once stopping or when all are made.
  std::optional<std::size_t> Take();

  engine::Log& log_;
  ClipCache cache_;
  std::vector<engine::AudioClipRef> clips_;
  std::vector<std::unique_ptr<Job>> jobs_;  // in the order they are made unasked
  std::size_t ahead_ = 0;                   // jobs not made on request
  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
  std::atomic<bool> stop_{false};
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::vector<std::thread> workers_;
};

}  // namespace app
