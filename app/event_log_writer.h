// Writes the game's events as JSON Lines, one object per line, flushed as it goes: "t"
// (simulated seconds, 3 decimals), "frame", "event" and the event's own fields. Warning and
// error lines of the log become "log" events. Each "game_over" is followed by a "memory" event:
// "rss_kb" and "peak_rss_kb", the resident set size now and its peak so far, and "heap_kb", the
// heap in use as the allocator counts it.
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/event_log.h"

namespace engine {
class Engine;
}

namespace app {

class EventLogWriter {
 public:
  static std::unique_ptr<EventLogWriter> Open(const std::filesystem::path& file,
                                              engine::Engine& engine, std::string* error);
  EventLogWriter(const EventLogWriter&) = delete;
  EventLogWriter& operator=(const EventLogWriter&) = delete;
  ~EventLogWriter();

  // The time and frame stamped on lines that arrive from other threads (log lines from a
  // worker): those of the last line written on the game's thread.
  void SetClock(double seconds, long long frame);

  // One line as it is written (without the newline); exposed for tests.
  static std::string Line(double seconds, long long frame, std::string_view event,
                          const std::vector<engine::EventField>& fields);

 private:
  EventLogWriter(std::FILE* file, engine::Engine& engine);
  void Write(std::string_view event, const std::vector<engine::EventField>& fields);
  void WriteMemory();

  std::FILE* file_;
  engine::Engine& engine_;
  int listener_ = 0;
  int sink_ = 0;
  std::mutex mutex_;
  std::atomic<double> seconds_{0.0};
  std::atomic<long long> frame_{0};
  std::thread::id game_thread_ = std::this_thread::get_id();
};

}  // namespace app
