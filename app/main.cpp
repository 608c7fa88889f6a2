// Quibzy's entry point: reads the command line and runs the game.
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = app::ParseCommandLine(args);
  if (auto* error = std::get_if<app::CommandLineError>(&parsed)) {
    std::fprintf(stderr, "quibzy: %s\n", error->message.c_str());
    return 2;
  }
  const app::Options& options = std::get<app::Options>(parsed);
  if (options.help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(app::VersionText().c_str(), stdout);
    return 0;
  }
  // The program's own file, wherever it was started from, so its assets are found beside it.
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    program = argv[0];
  return app::RunGame(options, program);
}
