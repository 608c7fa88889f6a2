// Opens the game window where the player left it (or fitted to the display on a first start)
// and remembers its size, place and full-screen state when the game closes.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "platform/sdl/sdl_window.h"

namespace engine {
class Log;
}

namespace app {

// `state_file`: where the window is remembered (none: a fitted window, nothing remembered).
std::unique_ptr<sdl::SdlWindow> OpenGameWindow(
    const Options& options, const std::optional<std::filesystem::path>& state_file,
    engine::Log& log, std::string* error);
void RememberGameWindow(const sdl::SdlWindow& window, const std::filesystem::path& state_file,
                        engine::Log& log);

}  // namespace app
