// Fuzzes the input-script format: any text parses to events or to an error with its line, and
// the events of an accepted script survive a round trip through FormatScriptEvent and
// ParseScript: the same events, and the same text when written again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/input_script.h"
#include "tests/fuzz/check.h"

namespace {

std::string Format(const std::vector<app::ScriptEvent>& events) {
  std::string text;
  for (const app::ScriptEvent& event : events)
    text += app::FormatScriptEvent(event) + '\n';
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = app::ParseScript(text);
  if (const auto* error = std::get_if<app::ScriptError>(&parsed)) {
    FUZZ_CHECK(error->line >= 1 && !error->message.empty());
    return 0;
  }
  const auto& events = std::get<std::vector<app::ScriptEvent>>(parsed);
  const std::string written = Format(events);
  const auto reparsed = app::ParseScript(written);
  const auto* again = std::get_if<std::vector<app::ScriptEvent>>(&reparsed);
  FUZZ_CHECK(again != nullptr);
  FUZZ_CHECK(again->size() == events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const app::ScriptEvent& before = events[i];
    const app::ScriptEvent& after = (*again)[i];
    FUZZ_CHECK(after.line == static_cast<int>(i) + 1);
    FUZZ_CHECK(after.verb == before.verb && after.argument == before.argument);
    FUZZ_CHECK(std::abs(after.time - before.time) <= 1e-9);
    FUZZ_CHECK(after.x == before.x && after.y == before.y);
    const bool has_pointer = before.verb == app::ScriptEvent::Verb::kPress ||
                             before.verb == app::ScriptEvent::Verb::kRelease;
    FUZZ_CHECK(after.pointer == (has_pointer ? before.pointer : 0));
  }
  FUZZ_CHECK(Format(*again) == written);
  return 0;
}
