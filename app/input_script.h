// Input scripts: text, one event per line, "TIME VERB ARGS" with TIME in simulated seconds,
// '#' starting a comment. They drive a run exactly, and recordings are written in the same form.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

struct ScriptEvent {
  enum class Verb { kPress, kRelease, kTap, kClick, kKey, kScreenshot, kAnswerGate, kQuit };
  double time = 0.0;
  Verb verb = Verb::kPress;
  float x = 0.0f;
  float y = 0.0f;
  int pointer = 0;
  std::string argument;  // the object name, key name or file
  int line = 0;
};

struct ScriptError {
  int line;
  std::string message;
};

std::variant<std::vector<ScriptEvent>, ScriptError> ParseScript(std::string_view text);
std::variant<std::vector<ScriptEvent>, ScriptError> LoadScript(const std::filesystem::path& file);
// One event as a script line (without the newline); times keep enough digits to replay exactly.
std::string FormatScriptEvent(const ScriptEvent& event);

}  // namespace app
