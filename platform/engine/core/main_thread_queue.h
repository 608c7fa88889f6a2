// Hands work from any thread to the main thread, which runs it once a frame.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  void Post(std::function<void()> job);  // any thread; empty jobs are ignored

  // Main thread: runs the jobs posted before this call, in order, outside the lock, so a job
  // may Post; jobs posted while draining wait for the next Drain. Returns how many ran. If a
  // job throws, the jobs after it stay queued (still first, in order) and the exception
  // propagates.
  std::size_t Drain();

  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> jobs_;
};

}  // namespace engine
