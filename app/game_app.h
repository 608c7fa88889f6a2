// Runs the game: chooses the backends (a window and sound device, or headless), loads the
// assets, builds the scene and drives the frame loop until the player quits.
#pragma once

#include <filesystem>

#include "app/command_line.h"

namespace app {

int RunGame(const Options& options, const std::filesystem::path& program);

}  // namespace app
