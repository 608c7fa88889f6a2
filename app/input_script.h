// Input scripts: text, one event per line, "TIME VERB ARGS" with TIME in simulated seconds,
// '#' starting a comment. They drive a run exactly, and recordings are written in the same form.
//
// "TIME type TEXT" types into an open text entry: TEXT is the rest of the line, its spaces
// inside kept, with the escapes \n (Enter), \b (Backspace), \s (a space, for one at either
// end), \\ (a backslash) and \xHH (any byte, '#' as \x23).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

struct ScriptEvent {
  enum class Verb { kPress, kRelease, kTap, kClick, kKey, kScreenshot, kAnswerGate, kType, kQuit };
  // In a kType argument these bytes stand for the two keys a text entry acts on.
  static constexpr char kBackspace = '\b';
  static constexpr char kEnter = '\n';
  double time = 0.0;
  Verb verb = Verb::kPress;
  float x = 0.0f;
  float y = 0.0f;
  int pointer = 0;
  std::string argument;  // the object name, key name, file or text to type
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
