// JSON Lines output of the event log.
#include "app/event_log_writer.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace app {

namespace {

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  out += buffer;
}

}  // namespace

std::unique_ptr<EventLogWriter> EventLogWriter::Open(const std::filesystem::path& file,
                                                     engine::Engine& engine, std::string* error) {
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (f == nullptr) {
    if (error != nullptr)
      *error = "cannot write the event log " + file.string();
    return nullptr;
  }
  return std::unique_ptr<EventLogWriter>(new EventLogWriter(f, engine));
}

EventLogWriter::EventLogWriter(std::FILE* file, engine::Engine& engine)
    : file_(file), engine_(engine) {
  listener_ = engine_.events().AddListener(
      [this](std::string_view event, const std::vector<engine::EventField>& fields) {
        SetClock(engine_.time().time(), engine_.time().frameCount());
        Write(event, fields);
      });
  sink_ = engine_.log().AddSink([this](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::kInfo)
      return;
    Write("log", {{"level", std::string(engine::LogLevelName(line.level))}, {"text", line.text}});
  });
}

EventLogWriter::~EventLogWriter() {
  engine_.events().RemoveListener(listener_);
  engine_.log().RemoveSink(sink_);
  std::fclose(file_);
}

void EventLogWriter::SetClock(double seconds, long long frame) {
  seconds_ = seconds;
  frame_ = frame;
}

std::string EventLogWriter::Line(double seconds, long long frame, std::string_view event,
                                 const std::vector<engine::EventField>& fields) {
  std::string out = "{\"t\":";
  AppendNumber(out, seconds);
  out += ",\"frame\":" + std::to_string(frame) + ",\"event\":";
  AppendJsonString(out, event);
  for (const engine::EventField& field : fields) {
    out += ',';
    AppendJsonString(out, field.key);
    out += ':';
    std::visit(
        [&out](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>) {
            AppendJsonString(out, v);
          } else if constexpr (std::is_same_v<V, bool>) {
            out += v ? "true" : "false";
          } else if constexpr (std::is_same_v<V, double>) {
            AppendNumber(out, v);
          } else {
            out += std::to_string(v);
          }
        },
        field.value);
  }
  out += '}';
  return out;
}

void EventLogWriter::Write(std::string_view event, const std::vector<engine::EventField>& fields) {
  const std::string line = Line(seconds_, frame_, event, fields) + "\n";
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace app
