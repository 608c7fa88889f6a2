// The engine log: levelled lines fanned out to stderr, an in-memory capture and sinks.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Ordered by severity, so CountAtLeast can compare levels.
enum class LogLevel { kInfo, kWarning, kError };

std::string_view LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogLine {
  LogLevel level;
  std::string text;

  friend bool operator==(const LogLine&, const LogLine&) = default;
};

// Every member may be called from any thread. Each line is handled under one lock, so sinks
// are never called concurrently and all of them see lines in the same order. Sinks run on the
// writing thread, in the order they were added, while that lock is held: a sink must not call
// back into the same Log (it would deadlock).
class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void Info(std::string_view text) { Write(LogLevel::kInfo, text); }
  void Warning(std::string_view text) { Write(LogLevel::kWarning, text); }
  void Error(std::string_view text) { Write(LogLevel::kError, text); }
  void Write(LogLevel level, std::string_view text);

  int AddSink(Sink sink);  // returns an id for RemoveSink
  // The warnings and errors written while no sink was attached (the first 100), so a sink
  // added later, such as the event log, can still tell of what went wrong at start.
  std::vector<LogLine> UnheardWarnings() const;
  void RemoveSink(int id);   // unknown ids are ignored; once it returns the sink is never called
  void SetEcho(bool on);     // echo each line to stderr as "[warning] text"; default on
  void SetCapture(bool on);  // keep every line in memory; default off
  std::vector<LogLine> CapturedLines() const;
  std::size_t CountAtLeast(LogLevel level) const;  // captured lines at that level or above
  void ClearCaptured();

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, Sink>> sinks_;
  int next_sink_id_ = 1;
  bool echo_ = true;
  bool capture_ = false;
  std::vector<LogLine> captured_;
  static constexpr std::size_t kUnheardLimit = 100;
  std::vector<LogLine> unheard_;
};

}  // namespace engine
