// Hands work from any thread to the main thread, which runs it once a frame.
#include "platform/engine/core/main_thread_queue.h"

#include <cstddef>
#include <iterator>
#include <utility>

namespace engine {

// Posting appends under the mutex, while Drain swaps the whole list out and runs it unlocked,
// which fixes the batch before its first job starts.
void MainThreadQueue::Post(std::function<void()> job) {
  if (!job)
    return;
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
}

std::size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(jobs_);
  }
  std::size_t ran = 0;
  try {
    for (auto& job : batch) {
      // Counted before the call, so a throwing job is not queued again: if the second of three
      // throws, only the third goes back.
      ++ran;
      job();
    }
  } catch (...) {
    std::lock_guard lock(mutex_);
    jobs_.insert(jobs_.begin(),
                 std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(ran)),
                 std::make_move_iterator(batch.end()));
    throw;
  }
  return ran;
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

}  // namespace engine
