// The engine log: levelled lines fanned out to stderr, an in-memory capture and sinks.
#include "platform/engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

// Write builds one LogLine before locking, then offers it to stderr, the sinks, the unheard list
// and the capture in that order, each behind its own condition. Readers take the same mutex and
// return copies, so a caller can walk a result while other threads keep logging. ClearCaptured
// leaves the unheard lines alone.
std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::kInfo:
      return "info";
    case LogLevel::kWarning:
      return "warning";
    case LogLevel::kError:
      return "error";
  }
  return "unknown";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  std::lock_guard lock(mutex_);
  if (echo_) {
    // One write per line keeps lines whole when other code also prints to stderr.
    std::string echoed;
    // Room for the longest prefix and the newline: "[warning] " is 10 characters, plus 1 makes 11.
    echoed.reserve(line.text.size() + 12);
    echoed.append("[").append(LogLevelName(level)).append("] ").append(line.text).append("\n");
    std::fwrite(echoed.data(), 1, echoed.size(), stderr);
  }
  for (const auto& [id, sink] : sinks_) {
    // Calling an empty std::function would throw, so an empty sink is skipped.
    if (sink)
      sink(line);
  }
  if (sinks_.empty() && level != LogLevel::kInfo && unheard_.size() < kUnheardLimit)
    unheard_.push_back(line);
  // The move must stay last, since the steps above still read the line.
  if (capture_)
    captured_.push_back(std::move(line));
}

std::vector<LogLine> Log::UnheardWarnings() const {
  std::lock_guard lock(mutex_);
  return unheard_;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(mutex_);
  // Ids only count up, so a removed sink's id is not handed to the next one.
  const int id = next_sink_id_++;
  sinks_.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEcho(bool on) {
  std::lock_guard lock(mutex_);
  echo_ = on;
}

void Log::SetCapture(bool on) {
  std::lock_guard lock(mutex_);
  capture_ = on;
}

std::vector<LogLine> Log::CapturedLines() const {
  std::lock_guard lock(mutex_);
  return captured_;
}

std::size_t Log::CountAtLeast(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(captured_.begin(), captured_.end(),
                    [level](const LogLine& line) { return line.level >= level; }));
}

void Log::ClearCaptured() {
  std::lock_guard lock(mutex_);
  captured_.clear();
}

}  // namespace engine
