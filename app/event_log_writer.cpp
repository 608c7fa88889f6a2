// JSON Lines output of the event log.
#include "app/event_log_writer.h"

#include <cmath>

#include "app/process_memory.h"
#include "platform/engine/core/engine.h"

namespace app {

namespace {

// The length of the well-formed UTF-8 sequence that starts `text`, or 0 when none does
// (a stray continuation byte, a cut-off, overlong or surrogate sequence, or a byte above F4).
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80)
    return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (text.size() < length)
    return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF))
      return 0;
  }
  return length;
}

// Text from outside (a damaged asset quoted in a log line) may hold any bytes: bytes that are
// not UTF-8 are written as U+FFFD, so every line stays valid JSON.
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text.substr(i));
      if (length == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    ++i;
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
        // One status read per game shows, in long runs, whether memory stays flat.
        if (event == "game_over")
          WriteMemory();
      });
  // What went wrong before the log was attached (a damaged store file, say) comes first.
  for (const engine::LogLine& line : engine_.log().UnheardWarnings())
    Write("log", {{"level", std::string(engine::LogLevelName(line.level))}, {"text", line.text}});
  sink_ = engine_.log().AddSink([this](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::kInfo)
      return;
    // On the game's thread the engine's clock says when; a worker's line takes the last time.
    if (std::this_thread::get_id() == game_thread_)
      SetClock(engine_.time().time(), engine_.time().frameCount());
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

void EventLogWriter::WriteMemory() {
  const std::optional<ProcessMemory> memory = ReadProcessMemory();
  if (!memory)
    return;
  Write("memory", {{"rss_kb", memory->residentKb},
                   {"peak_rss_kb", memory->peakResidentKb},
                   {"heap_kb", LiveHeapKb()}});
}

void EventLogWriter::Write(std::string_view event, const std::vector<engine::EventField>& fields) {
  const std::string line = Line(seconds_, frame_, event, fields) + "\n";
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace app
