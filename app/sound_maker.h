// Makes the game's sound clips while the game already runs, so the first frame waits for no
// sound. Every score is read and laid out at once (a bad one is a warning and left out), which
// fixes each clip's name and length; the samples are then read back from the clip cache or
// synthesised on idle-priority threads: the sounds named first ahead of the rest, then the
// shorter before the longer (effects before music). A clip reports ready() once made.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/clip_cache.h"
#include "platform/engine/audio_clip.h"

namespace engine {
class Log;
}

namespace app {

class SoundMaker {
 public:
  // `threads` 0 means one per usable core, at most eight. The log must outlive the maker.
  SoundMaker(const std::filesystem::path& folder, ClipCache cache, engine::Log& log,
             const std::vector<std::string>& first, int threads = 0);
  SoundMaker(const SoundMaker&) = delete;
  SoundMaker& operator=(const SoundMaker&) = delete;
  // Stops the workers: a clip not made by then stays silent.
  ~SoundMaker();

  // One clip per score that parsed, in file order.
  const std::vector<engine::AudioClipRef>& clips() const { return clips_; }
  // Blocks until every clip is made.
  void Wait();

 private:
  struct Job;
  void Work();

  engine::Log& log_;
  ClipCache cache_;
  std::vector<engine::AudioClipRef> clips_;
  std::vector<std::unique_ptr<Job>> jobs_;  // in the order they are made
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> made_{0};
  std::atomic<bool> stop_{false};
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::vector<std::thread> workers_;
};

}  // namespace app
