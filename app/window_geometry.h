// Where the game window opens and how big it is: fitted to the display on a first start, and
// the player's own size, place and full-screen choice remembered from the last run.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/command_line.h"
#include "platform/engine/io/player_folders.h"

namespace engine {
class Log;
}

namespace app {

// A window in desktop pixels: the corner of the desktop's frame around it (where desktops
// place a window that asks for a place) and the size of its own area, without the frame.
// For a display's usable area, its corner and size.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

struct WindowState {
  WindowRect rect;  // the size and place it has when not full screen
  bool fullscreen = false;

  friend bool operator==(const WindowState&, const WindowState&) = default;
};

// Room kept free for the desktop's title bar and borders around the window's own area; the
// desktop only tells their size once a window is shown, so the fit reserves typical ones.
struct Decorations {
  int top = 40;
  int side = 8;
  int bottom = 8;
};

// `wanted` scaled down, keeping its shape, until it and its decorations fit in `usable` (never
// below `minimum`, never scaled up), its frame centred there.
WindowRect FitNewWindow(Size wanted, const WindowRect& usable, Size minimum,
                        const Decorations& decorations = {});

// A remembered window on the displays as they are now (`usable`: each display's usable area,
// the first one the primary): kept as it is while it and its decorations lie inside one of
// them; otherwise put on the display it overlaps most (the first when none), shrunk keeping its
// shape when too big, and moved just inside.
WindowRect RefitWindow(const WindowRect& remembered, std::span<const WindowRect> usable,
                       Size minimum, const Decorations& decorations = {});

// The first window of a run. An explicit `--window` size is fitted to the primary display;
// otherwise the remembered window is refitted to the displays, or on a first start the default
// size fitted to the primary display. `--fullscreen` or a remembered full screen opens it full
// screen (its windowed geometry is still the one planned). `how` says which, for the log.
struct WindowPlan {
  WindowState state;
  std::string how;
};
WindowPlan PlanWindow(const std::optional<Size>& asked, bool fullscreen,
                      const std::optional<WindowState>& remembered,
                      std::span<const WindowRect> usable, Size minimum);

// The file's text, and its reading: a file of another program, of a later version or with a
// value out of range is refused with the reason.
std::string FormatWindowState(const WindowState& state);
std::variant<WindowState, std::string> ParseWindowState(std::string_view text, Size minimum);

// With --data-dir the file is in that folder; otherwise in $XDG_CONFIG_HOME/quibzy, else
// $HOME/.config/quibzy (absolute values only). None when there is nowhere to keep it.
std::optional<std::filesystem::path> WindowStateFile(
    const std::optional<std::filesystem::path>& data_dir, const engine::EnvLookup& env);

// The remembered state; none for a first start (no file) and, with a warning naming the file and
// the reason, for a file that is too big, unreadable or not valid.
std::optional<WindowState> LoadWindowState(const std::filesystem::path& file, Size minimum,
                                           engine::Log& log);
// Writes the state (creating the folder); a failure is a warning, the game has ended anyway.
void SaveWindowState(const std::filesystem::path& file, const WindowState& state, engine::Log& log);

}  // namespace app
