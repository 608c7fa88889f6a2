// The browser build's entry point: the page passes the command line (index.html), the player's
// data lives in the browser's IndexedDB (mounted at /data, loaded before the game starts and
// written back after every frame that changed it), and the browser drives the frame loop.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/event_log_writer.h"
#include "app/game_start.h"
#include "app/input_script.h"
#include "app/quit_cause.h"
#include "app/saving_notice.h"
#include "app/script_player.h"
#include "app/sound_maker.h"
#include "game/scene/game_scene.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/io/player_folders.h"
#include "platform/engine/media/image_encoder.h"
#include "platform/sdk/games/games_client.h"
#include "platform/sdk/share/share_sheet.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_url_opener.h"
#include "platform/sdl/sdl_window.h"
#include "platform/tween/tween_system.h"
#include "platform/web/frame_skip_renderer.h"
#include "platform/web/png_art.h"
#include "platform/web/stb_png_encoder.h"

namespace {

const std::filesystem::path kAssets = "/assets";
const std::filesystem::path kData = "/data";
const std::filesystem::path kLocale = "/locale";
// A scripted run on fixed steps plays this many frames per browser frame, so tests finish fast:
// until its script ends, or, when it has a quit time, until then.
constexpr int kScriptedFramesPerTick = 16;

struct WebGame {
  app::Options options;
  GameSceneOptions sceneOptions;
  std::vector<app::ScriptEvent> script;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<sdl::SdlWindow> window;
  web::FrameSkipRenderer* renderer = nullptr;  // owned by the engine
  std::unique_ptr<app::EventLogWriter> events;
  std::unique_ptr<app::ScriptPlayer> player;
  std::unique_ptr<app::SoundMaker> sounds;  // owns the clips' making; goes before the engine
  games::GamesClient* games = nullptr;
  double fixedDt = 0.0;
  std::chrono::steady_clock::time_point last;
  bool stopped = false;
  bool shown = false;
};

std::unique_ptr<WebGame> game;

// Writes /data back to IndexedDB when a frame wrote to it (index.html keeps the flag).
void SyncSaves() {
  EM_ASM({
    if (Module.quibzySyncIfChanged)
      Module.quibzySyncIfChanged();
  });
}

void Stop(app::QuitCause cause) {
  game->stopped = true;
  emscripten_cancel_main_loop();
  game->games->FinishWrites();
  game->engine->Quit();
  game->engine->events().Emit("quit", {{"by", std::string(app::QuitCauseName(cause))}});
  SyncSaves();
  EM_ASM({
    if (Module.quibzyStopped)
      Module.quibzyStopped();
  });
}

void OneFrame() {
  engine::Engine& engine = *game->engine;
  if (!game->window->PumpEvents(engine.input(), engine.screen())) {
    Stop(app::QuitCause::kWindow);
    return;
  }
  if (engine.application().quitRequested()) {
    Stop(app::QuitCause::kGame);
    return;
  }
  const double frame_time =
      game->fixedDt > 0 ? static_cast<double>(engine.time().frameCount() + 1) * game->fixedDt : 0.0;
  std::vector<std::string> screenshots;
  bool quit = false;
  if (game->player)
    game->player->Feed(engine, frame_time, screenshots, quit);
  const auto now = std::chrono::steady_clock::now();
  engine.Frame(std::chrono::duration<double>(now - game->last).count());
  game->last = now;
  // A script's screenshots are PNG files in the page's memory; the page can read them.
  for (const std::string& file : screenshots) {
    engine::TextureRef picture =
        engine.renderer().ReadPixels(0, 0, engine.screen().width(), engine.screen().height());
    if (auto failure = engine::WritePngFile(engine.imageEncoder(), *picture, file))
      engine.log().Warning(*failure);
  }
  if (!game->shown) {
    // The canvas shows once its first frame is drawn.
    game->window->Show();
    game->shown = true;
  }
  if (quit) {
    Stop(app::QuitCause::kScript);
  } else if (game->options.quitAfter &&
             engine.time().time() >= *game->options.quitAfter - app::kDueTolerance) {
    Stop(app::QuitCause::kTimeUp);
  }
}

void Tick() {
  const bool fast = game->fixedDt > 0 && game->player &&
                    (!game->player->finished() || game->options.quitAfter.has_value());
  const int frames = fast ? kScriptedFramesPerTick : 1;
  for (int i = 0; i < frames && !game->stopped; ++i) {
    // Only the last frame of a batch is seen.
    game->renderer->SetDrawing(i == frames - 1);
    OneFrame();
  }
  if (!game->stopped)
    SyncSaves();
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "quibzy: %s\n", message.c_str());
  return 1;
}

// Everything after the saves are loaded: the same wiring as the desktop program's, on the
// browser's canvas.
int Start() {
  const app::Options& options = game->options;
  std::string error;
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // The back key reaches the game; the page keeps the browser's own keys.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || TTF_Init() != 0)
    return Fail(std::string("cannot start SDL: ") + SDL_GetError());

  engine::PlayerFolders folders =
      engine::ResolvePlayerFolders(options.dataDir.value_or(kData), engine::ProcessEnvironment());
  const std::optional<std::string> folder_failure = engine::CreatePlayerFolders(folders);

  game->fixedDt = options.fixedDt.value_or(0.0);
  const std::uint64_t seed = options.seed.value_or(
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  game->engine =
      std::make_unique<engine::Engine>(app::EngineOptionsFor(options, folders, game->fixedDt, seed),
                                       nullptr, std::make_unique<sdl::SdlUrlOpener>());
  engine::Engine& engine = *game->engine;
  engine.AddSystem(std::make_unique<tween::TweenSystem>());
  engine.SetImageEncoder(std::make_unique<web::StbPngEncoder>());
  if (options.events) {
    game->events = app::EventLogWriter::Open(*options.events, engine, &error);
    if (!game->events)
      return Fail(error);
  }
  if (folder_failure)
    engine.log().Warning(*folder_failure);
  app::EmitStart(engine, options, seed);
  app::StartLanguageFrom(engine, kLocale);

  // The canvas fills the page; SDL follows the page's size as a resizable window.
  int width = 0, height = 0;
  emscripten_get_canvas_element_size("#canvas", &width, &height);
  game->window = sdl::SdlWindow::Create(
      "Quibzy", SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height}, false,
      &error);
  sdl::RendererHandle handle = game->window ? game->window->CreateRenderer(&error) : nullptr;
  if (!handle)
    return Fail("cannot draw on the page: " + error);
  auto renderer = std::make_unique<web::FrameSkipRenderer>(
      std::make_unique<sdl::SdlRenderer>(std::move(handle), engine.screen(), engine.log()));
  game->renderer = renderer.get();
  engine.SetRenderer(std::move(renderer));
  if (auto audio = sdl::SdlAudioOutput::Open(engine.log()))
    engine.SetAudioOutput(std::move(audio));

  const auto art_start = std::chrono::steady_clock::now();
  web::PngArt art = web::LoadPngArt(kAssets / "sprites", engine.log());
  SceneAssets assets;
  assets.antAtlas = std::make_shared<engine::SpriteAtlas>(std::move(art.ants));
  assets.looseSprites = std::move(art.loose);
  const auto sound_start = std::chrono::steady_clock::now();
  game->sounds = std::make_unique<app::SoundMaker>(
      kAssets / "sound",
      app::ClipCache(folders.cache.empty() ? folders.cache : folders.cache / "sounds"),
      engine.log(), app::kHomeScreenSounds);
  assets.clips = game->sounds->clips();
  const auto loaded = std::chrono::steady_clock::now();
  const auto ms = [](auto from, auto to) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
  };
  engine.log().Info(
      "assets: " + std::to_string(assets.antAtlas->size() + assets.looseSprites.size()) +
      " sprites in " + ms(art_start, sound_start) + " ms, " + std::to_string(assets.clips.size()) +
      " sounds in " + ms(sound_start, loaded) + " ms");

  game->games = app::StartGameServices(engine, kAssets, folders.data, game->sceneOptions).games;
  app::ReportServices(engine);
  // The browser has no pictures folder: a shared picture's text goes to the clipboard.
  share::ShareSheet::Install(
      std::make_unique<share::ShareSheet>(std::nullopt, std::make_unique<sdl::SdlClipboard>()));

  BuildGameScene(engine.scene(), assets, game->sceneOptions);
  engine.Start();
  app::ShowSavingNotice(engine);
  game->player = std::make_unique<app::ScriptPlayer>(std::move(game->script));
  game->last = std::chrono::steady_clock::now();
  emscripten_set_main_loop(Tick, 0, false);
  return 0;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void QuibzyStart() {
  if (Start() != 0) {
    EM_ASM({
      if (Module.quibzyFailed)
        Module.quibzyFailed();
    });
  }
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = app::ParseCommandLine(args);
  if (auto* failure = std::get_if<app::CommandLineError>(&parsed))
    return Fail(failure->message);
  game = std::make_unique<WebGame>();
  game->options = std::get<app::Options>(parsed);
  auto scene_options = app::SceneOptionsFrom(game->options);
  if (const auto* message = std::get_if<std::string>(&scene_options))
    return Fail(*message);
  game->sceneOptions = std::move(std::get<GameSceneOptions>(scene_options));
  if (game->options.script) {
    auto loaded = app::LoadScript(*game->options.script);
    if (auto* failure = std::get_if<app::ScriptError>(&loaded))
      return Fail("script line " + std::to_string(failure->line) + ": " + failure->message);
    game->script = std::move(std::get<std::vector<app::ScriptEvent>>(loaded));
  }
  // The saves come from IndexedDB first; the game starts once they are in place.
  EM_ASM({ Module.quibzyLoadSaves(); });
  return 0;
}
