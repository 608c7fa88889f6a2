// The frame loop and the wiring of backends to the engine.
#include "app/game_app.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/asset_library.h"
#include "app/contact_sheet.h"
#include "game/scene/game_scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/player_folders.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_url_opener.h"
#include "platform/sdl/sdl_window.h"
#include "platform/tween/tween_system.h"

namespace app {

namespace {

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void LogLoadTimes(engine::Log& log, const LoadedAssets& assets) {
  log.Info("assets: " +
           std::to_string(assets.scene.antAtlas->size() + assets.scene.looseSprites.size()) +
           " sprites in " + std::to_string(static_cast<int>(assets.artSeconds * 1000)) + " ms, " +
           std::to_string(assets.scene.clips.size()) + " sounds in " +
           std::to_string(static_cast<int>(assets.soundSeconds * 1000)) + " ms");
}

}  // namespace

int RunGame(const Options& options, const std::filesystem::path& program) {
  if (options.headless || options.contactSheet)
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  std::optional<sdl::SdlContext> context =
      sdl::SdlContext::Start(!options.headless && !options.contactSheet, &error);
  if (!context) {
    std::fprintf(stderr, "quibzy: cannot start SDL: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path assets_folder = FindAssetsFolder(program);

  if (options.contactSheet) {
    engine::Log log;
    LoadedAssets assets = LoadAssets(assets_folder, 1.0f, log);
    if (auto failure = WriteContactSheet(assets.scene, *options.contactSheet)) {
      std::fprintf(stderr, "quibzy: %s\n", failure->c_str());
      return 1;
    }
    return 0;
  }

  const engine::PlayerFolders folders =
      engine::ResolvePlayerFolders(options.dataDir, engine::ProcessEnvironment());
  if (auto failure = engine::CreatePlayerFolders(folders)) {
    std::fprintf(stderr, "quibzy: %s\n", failure->c_str());
    return 1;
  }

  engine::EngineOptions engine_options;
  engine_options.fixedStep = options.fixedDt.value_or(options.headless ? 1.0 / 60.0 : 0.0);
  engine_options.seed = options.seed.value_or(SeedFromClock());
  engine_options.screenWidth = options.screen.width;
  engine_options.screenHeight = options.screen.height;
  engine_options.dataFolder = folders.data;
  engine_options.cacheFolder = folders.cache;
  engine::Engine engine(engine_options, nullptr,
                        options.headless ? nullptr : std::make_unique<sdl::SdlUrlOpener>());
  engine.AddSystem(std::make_unique<tween::TweenSystem>());

  std::unique_ptr<sdl::SdlWindow> window;
  float pixels_per_unit = 1.0f;
  if (!options.headless) {
    window = sdl::SdlWindow::Create("Quibzy", options.window.width, options.window.height, &error);
    sdl::RendererHandle handle = window ? window->CreateRenderer(&error) : nullptr;
    if (!handle) {
      std::fprintf(stderr, "quibzy: cannot open the game window: %s\n", error.c_str());
      return 1;
    }
    auto renderer =
        std::make_unique<sdl::SdlRenderer>(std::move(handle), engine.screen(), engine.log());
    pixels_per_unit = renderer->pixelScale();
    engine.SetRenderer(std::move(renderer));
    if (auto audio = sdl::SdlAudioOutput::Open(engine.log()))
      engine.SetAudioOutput(std::move(audio));
  }

  LoadedAssets assets = LoadAssets(assets_folder, pixels_per_unit, engine.log());
  LogLoadTimes(engine.log(), assets);
  BuildGameScene(engine.scene(), assets.scene);
  engine.Start();

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  while (!engine.application().quitRequested()) {
    if (window && !window->PumpEvents(engine.input(), engine.screen()))
      break;
    const Uint64 now = SDL_GetPerformanceCounter();
    engine.Frame(static_cast<double>(now - last) / frequency);
    last = now;
    if (options.quitAfter && engine.time().time() >= *options.quitAfter)
      break;
    if (window) {
      // Hold the frame rate the game asks for instead of spinning.
      const int fps = engine.time().targetFrameRate() > 0 ? engine.time().targetFrameRate() : 60;
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
      const double left = 1.0 / fps - spent;
      if (left > 0.001)
        SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
  }
  engine.Quit();
  return 0;
}

}  // namespace app
