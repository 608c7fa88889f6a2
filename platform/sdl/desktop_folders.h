// Folders as the desktop defines them (the XDG user directories in user-dirs.dirs), read
// through GLib.
#pragma once

#include <filesystem>
#include <optional>

namespace sdl {

// The player's pictures folder; none when the desktop names none.
std::optional<std::filesystem::path> DesktopPicturesFolder();

}  // namespace sdl
