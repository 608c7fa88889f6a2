// Checks the command line, then sets the program up, runs its frame loop and shuts it down.
#include "app/game_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "app/art_export.h"
#include "app/asset_folder.h"
#include "app/asset_library.h"
#include "app/contact_sheet.h"
#include "app/game_host.h"
#include "app/game_start.h"
#include "app/input_script.h"
#include "platform/engine/core/log.h"
#include "platform/sdl/png_encoder.h"
#include "platform/sdl/sdl_context.h"

namespace app {

namespace {

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "quibzy: %s\n", message.c_str());
  return code;
}

// The art alone, without a window: into a contact sheet (`sheet`) or exported as one PNG a sprite
// at the screen's scale (`export_folder`), for the browser build.
int WriteArt(const std::filesystem::path& assets_folder, const Options& options) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  const std::optional<sdl::SdlContext> context = sdl::SdlContext::Start(false, &error);
  if (!context)
    return Fail("cannot start SDL: " + error, 1);
  engine::Log log;
  const float scale = options.exportArt
                          ? std::min(static_cast<float>(options.screen.width) / 1080.0f,
                                     static_cast<float>(options.screen.height) / 1920.0f)
                          : 1.0f;
  LoadedAssets assets = LoadAssets(assets_folder, scale, log);
  if (auto unusable = UnusableAssets(assets, assets_folder))
    return Fail(*unusable, 1);
  const std::optional<std::string> failure =
      options.exportArt ? ExportArt(assets.scene, sdl::PngEncoder(), *options.exportArt)
                        : WriteContactSheet(assets.scene, *options.contactSheet);
  if (failure)
    return Fail(*failure, 1);
  return 0;
}

}  // namespace

int RunGame(const Options& options, const std::filesystem::path& program) {
  // Everything the command line names is checked before anything runs.
  std::vector<ScriptEvent> script;
  if (options.script) {
    auto loaded = LoadScript(*options.script);
    if (auto* error = std::get_if<ScriptError>(&loaded)) {
      return Fail(
          options.script->string() + " line " + std::to_string(error->line) + ": " + error->message,
          2);
    }
    script = std::move(std::get<std::vector<ScriptEvent>>(loaded));
  }
  auto scene_options = SceneOptionsFrom(options);
  if (const auto* message = std::get_if<std::string>(&scene_options))
    return Fail(*message, 2);
  const auto found = FindAssetsFolder(program);
  if (const auto* message = std::get_if<std::string>(&found))
    return Fail(*message, 1);
  const std::filesystem::path assets_folder = std::get<std::filesystem::path>(found);
  if (options.contactSheet || options.exportArt)
    return WriteArt(assets_folder, options);

  GameHost host(options, assets_folder, FindLocaleFolder(program));
  if (const std::optional<int> failed =
          host.Setup(std::move(std::get<GameSceneOptions>(scene_options)), std::move(script)))
    return *failed;
  host.Shutdown(host.Run());
  return 0;
}

}  // namespace app
