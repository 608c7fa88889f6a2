// The program's command line: what it asks for, and the help text that documents it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

struct Size {
  int width = 0;
  int height = 0;
};

struct Options {
  bool headless = false;
  std::optional<std::uint64_t> seed;
  std::optional<double> fixedDt;
  std::optional<std::filesystem::path> dataDir;
  Size screen{1080, 1920};
  std::optional<Size> window;  // none: the remembered window, or fitted to the display
  bool fullscreen = false;
  std::optional<double> quitAfter;
  std::optional<std::filesystem::path> contactSheet;
  std::optional<std::filesystem::path> exportArt;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> events;
  std::optional<float> autoplay;  // the skill, 0 to 1
  std::optional<std::string> panel;
  int player = 0;  // 0: who played last
  bool help = false;
  bool version = false;
};

struct CommandLineError {
  std::string message;
};

std::variant<Options, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();
// "quibzy VERSION", the line --version prints.
std::string VersionText();

}  // namespace app
