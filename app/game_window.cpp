// The window's placement read from and written to the player's config folder.
#include "app/game_window.h"

#include <vector>

#include "app/window_geometry.h"
#include "platform/engine/core/log.h"

namespace app {

namespace {

// Chooses where the window opens and saves where it was left. OpenGameWindow gives PlanWindow the
// command line's wishes, the remembered state and the display areas, then logs and creates what
// the plan says. RememberGameWindow reads the live window, so GameHost::Shutdown calls it before
// the window goes.
constexpr Size kMinimum{sdl::SdlWindow::kMinWidth, sdl::SdlWindow::kMinHeight};

std::string Describe(const WindowRect& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) +
         "," + std::to_string(r.y);
}

}  // namespace

std::unique_ptr<sdl::SdlWindow> OpenGameWindow(
    const Options& options, const std::optional<std::filesystem::path>& state_file,
    engine::Log& log, std::string* error) {
  std::vector<WindowRect> usable;
  for (const SDL_Rect& area : sdl::SdlWindow::UsableDisplayAreas())
    usable.push_back({area.x, area.y, area.w, area.h});
  // With a window given on the command line, or without a state file, the remembered state is not
  // even read.
  const std::optional<WindowState> remembered =
      state_file && !options.window ? LoadWindowState(*state_file, kMinimum, log) : std::nullopt;
  const WindowPlan plan =
      PlanWindow(options.window, options.fullscreen, remembered, usable, kMinimum);
  const WindowRect& r = plan.state.rect;
  // The list of display areas can be empty, so front() is reached only behind the check.
  log.Info("window: " + Describe(r) + (plan.state.fullscreen ? ", full screen" : "") + " (" +
           plan.how + (usable.empty() ? "" : "; usable display area " + Describe(usable.front())) +
           ")");
  return sdl::SdlWindow::Create("Quibzy", {r.x, r.y, r.width, r.height}, plan.state.fullscreen,
                                error);
}

void RememberGameWindow(const sdl::SdlWindow& window, const std::filesystem::path& state_file,
                        engine::Log& log) {
  const SDL_Rect r = window.windowedRect();
  SaveWindowState(state_file, {{r.x, r.y, r.w, r.h}, window.fullscreen()}, log);
}

}  // namespace app
