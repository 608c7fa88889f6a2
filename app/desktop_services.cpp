// Share sheet installation and the service report of the program host.
#include "app/desktop_services.h"

#include <memory>
#include <optional>
#include <string>

#include "app/game_start.h"

#include "platform/engine/core/engine.h"
#include "platform/engine/io/player_folders.h"
#include "platform/sdk/share/share_sheet.h"
#include "platform/sdl/desktop_folders.h"
#include "platform/sdl/sdl_clipboard.h"

namespace app {

// Logs the service report, then installs the share sheet the run will use. A headless run gets one
// built with no arguments and returns early, so the desktop's pictures folder and clipboard are
// touched only with a window.
void StartDesktopServices(engine::Engine& engine, bool windowed) {
  ReportServices(engine);

  if (!windowed) {
    engine.log().Info("share: a headless run shares through the event log only");
    share::ShareSheet::Install(std::make_unique<share::ShareSheet>());
    return;
  }
  std::string note;
  // May be none; the sheet is installed all the same, with the clipboard.
  std::optional<std::filesystem::path> pictures =
      share::PicturesFolder(sdl::DesktopPicturesFolder(), engine::ProcessEnvironment(), &note);
  if (!note.empty())
    engine.log().Info("share: " + note);
  share::ShareSheet::Install(std::make_unique<share::ShareSheet>(
      std::move(pictures), std::make_unique<sdl::SdlClipboard>()));
}

}  // namespace app
