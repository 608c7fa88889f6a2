// The frame loop and the wiring of backends to the engine.
#include "app/game_app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "app/art_prefetch.h"
#include "app/art_rescale.h"
#include "app/asset_library.h"
#include "app/autoplay.h"
#include "app/contact_sheet.h"
#include "app/desktop_services.h"
#include "app/event_log_writer.h"
#include "app/game_window.h"
#include "app/input_script.h"
#include "app/saving_notice.h"
#include "app/window_geometry.h"
#include "game/scene/game_scene.h"
#include "game/services/advertising_config.h"
#include "game/services/cloud_once_services.h"
#include "game/shell/enum_names.h"
#include "game/shell/game_settings.h"
#include "game/shell/language.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/language_choice.h"
#include "platform/engine/on_demand_renderer.h"
#include "platform/engine/player_folders.h"
#include "platform/sdl/png_encoder.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_url_opener.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/svg_rasterizer.h"
#include "platform/tween/tween_system.h"

namespace app {

namespace {

// Events are due at the first frame whose clock is at least their time.
constexpr double kDueTolerance = 1e-6;
constexpr long long kQuitCheckFrames = 16;

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

const char* KeyName(engine::Key key) {
  switch (key) {
    case engine::Key::kBack:
      return "back";
    case engine::Key::kA:
      return "a";
    case engine::Key::kS:
      return "s";
    case engine::Key::kD:
      return "d";
    case engine::Key::kF11:
      return "f11";
    case engine::Key::kCount:
      break;
  }
  return "back";
}

engine::Key KeyFromName(const std::string& name) {
  if (name == "a")
    return engine::Key::kA;
  if (name == "s")
    return engine::Key::kS;
  if (name == "d")
    return engine::Key::kD;
  if (name == "f11")
    return engine::Key::kF11;
  return engine::Key::kBack;
}

// Feeds a script into the engine's input, frame by frame.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

  // Queues what is due by `frame_time`; returns the screenshots to take after this frame and
  // whether the script asks to quit.
  void Feed(engine::Engine& engine, double frame_time, std::vector<std::string>& screenshots,
            bool& quit) {
    for (const engine::Vec2& at : releases_)
      engine.input().QueuePointerUp(0, at);
    releases_.clear();
    while (next_ < events_.size() && events_[next_].time <= frame_time + kDueTolerance) {
      const ScriptEvent& e = events_[next_++];
      switch (e.verb) {
        case ScriptEvent::Verb::kPress:
          engine.input().QueuePointerDown(e.pointer, {e.x, e.y});
          break;
        case ScriptEvent::Verb::kRelease:
          engine.input().QueuePointerUp(e.pointer, {e.x, e.y});
          break;
        case ScriptEvent::Verb::kTap:
          Tap(engine, {e.x, e.y});
          break;
        case ScriptEvent::Verb::kClick:
          Click(engine, e);
          break;
        case ScriptEvent::Verb::kKey:
          engine.input().QueueKeyDown(KeyFromName(e.argument));
          break;
        case ScriptEvent::Verb::kScreenshot:
          screenshots.push_back(e.argument);
          break;
        case ScriptEvent::Verb::kQuit:
          quit = true;
          break;
      }
    }
  }

 private:
  void Tap(engine::Engine& engine, engine::Vec2 at) {
    engine.input().QueuePointerDown(0, at);
    releases_.push_back(at);
  }
  void Click(engine::Engine& engine, const ScriptEvent& e) {
    engine::GameObject* found = nullptr;
    engine.scene().Walk([&](engine::GameObject& o) {
      if (found != nullptr || !o.activeSelf())
        return false;
      if (o.name() == e.argument)
        found = &o;
      return found == nullptr;
    });
    if (found == nullptr) {
      engine.log().Error("script line " + std::to_string(e.line) + ": no active object named " +
                         e.argument + " to click");
      return;
    }
    Tap(engine, found->transform().position().xy());
  }

  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  std::vector<engine::Vec2> releases_;
};

// Writes every input event queued for a frame, in the script form.
class Recorder {
 public:
  Recorder(std::ofstream out, std::uint64_t seed) : out_(std::move(out)) {
    out_ << "# quibzy input recording; replay with --seed " << seed << " --script FILE\n";
  }
  void Record(double frame_time, const std::vector<engine::InputEvent>& events) {
    for (const engine::InputEvent& e : events) {
      ScriptEvent s;
      s.time = frame_time;
      s.x = e.position.x;
      s.y = e.position.y;
      s.pointer = e.pointerId;
      switch (e.type) {
        case engine::InputEvent::Type::kPointerDown:
          s.verb = ScriptEvent::Verb::kPress;
          break;
        case engine::InputEvent::Type::kPointerUp:
          s.verb = ScriptEvent::Verb::kRelease;
          break;
        case engine::InputEvent::Type::kKeyDown:
          s.verb = ScriptEvent::Verb::kKey;
          s.argument = KeyName(e.key);
          break;
      }
      out_ << FormatScriptEvent(s) << '\n';
    }
    out_.flush();
  }

 private:
  std::ofstream out_;
};

void SetWindowIcon(sdl::SdlWindow& window, const std::filesystem::path& file) {
  // The icon is a drawing of a few kilobytes.
  const std::optional<std::string> svg = engine::ReadWholeFile(file, 1u << 20);
  if (!svg)
    return;
  auto icon = sdl::RasterizeSvg(*svg, 64, 64);
  if (auto* texture = std::get_if<engine::Texture>(&icon))
    window.SetIcon(*texture);
}

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "quibzy: %s\n", message.c_str());
  return code;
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
  GameSceneOptions scene_options;
  if (options.panel == "demo" || options.panel == "DemoPanel") {
    scene_options.startOnDemo = true;
  } else if (options.panel) {
    const auto panel = PanelIdFromName(*options.panel);
    if (!panel || !SceneHasPanel(*panel)) {
      return Fail("--panel: the game has no panel named '" + *options.panel + "'", 2);
    }
    scene_options.firstPanel = *panel;
  }

  const bool windowed = !options.headless && !options.contactSheet;
  if (!windowed)
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  std::optional<sdl::SdlContext> context = sdl::SdlContext::Start(windowed, &error);
  if (!context)
    return Fail("cannot start SDL: " + error, 1);
  const std::filesystem::path assets_folder = FindAssetsFolder(program);

  if (options.contactSheet) {
    engine::Log log;
    LoadedAssets assets = LoadAssets(assets_folder, 1.0f, log);
    if (auto failure = WriteContactSheet(assets.scene, *options.contactSheet))
      return Fail(*failure, 1);
    return 0;
  }

  engine::PlayerFolders folders =
      engine::ResolvePlayerFolders(options.dataDir, engine::ProcessEnvironment());
  // A folder that cannot be made (a read-only or full disk) does not stop the game: it plays on,
  // the line goes to the log once it is open, and every save that fails warns on its own. A
  // refused folder comes back empty: nothing is read from it or saved.
  const std::optional<std::string> folder_failure = engine::CreatePlayerFolders(folders);
  const auto in_cache = [&](const char* name) {
    return folders.cache.empty() ? folders.cache : folders.cache / name;
  };

  engine::EngineOptions engine_options;
  const double fixed_dt = options.fixedDt.value_or(options.headless ? 1.0 / 60.0 : 0.0);
  engine_options.fixedStep = fixed_dt;
  engine_options.seed = options.seed.value_or(SeedFromClock());
  engine_options.screenWidth = options.screen.width;
  engine_options.screenHeight = options.screen.height;
  engine_options.dataFolder = folders.data;
  engine_options.cacheFolder = folders.cache;
  engine::Engine engine(engine_options, nullptr,
                        windowed ? std::make_unique<sdl::SdlUrlOpener>() : nullptr);
  engine.AddSystem(std::make_unique<tween::TweenSystem>());
  engine.SetImageEncoder(std::make_unique<sdl::PngEncoder>());

  std::unique_ptr<EventLogWriter> events;
  if (options.events) {
    events = EventLogWriter::Open(*options.events, engine, &error);
    if (!events)
      return Fail(error, 1);
  }
  if (folder_failure)
    engine.log().Warning(*folder_failure);
  std::unique_ptr<Recorder> recorder;
  if (options.record) {
    std::ofstream out(*options.record);
    if (!out)
      return Fail("cannot write " + options.record->string(), 1);
    recorder = std::make_unique<Recorder>(std::move(out), engine_options.seed);
  }
  engine.events().Emit("start", {{"seed", static_cast<long long>(engine_options.seed)},
                                 {"screen", std::to_string(options.screen.width) + "x" +
                                                std::to_string(options.screen.height)}});
  // The language: the player's choice, else the environment's (as gettext reads it).
  const std::filesystem::path locale_folder = FindLocaleFolder(program);
  const int catalogues = engine.translator().LoadFolder(locale_folder, engine.log());
  engine.log().Info("languages: " + std::to_string(catalogues) + " catalogues in " +
                    locale_folder.string());
  StartLanguage(
      engine::LanguageFromEnvironment(engine::ProcessEnvironment(), AvailableLanguages()));

  std::unique_ptr<sdl::SdlWindow> window;
  const std::optional<std::filesystem::path> window_file =
      WindowStateFile(options.dataDir, engine::ProcessEnvironment());
  float pixels_per_unit = 1.0f;
  const sdl::SdlRenderer* window_renderer = nullptr;  // owned by the engine
  if (windowed) {
    window = OpenGameWindow(options, window_file, engine.log(), &error);
    if (window)
      SetWindowIcon(*window, assets_folder / "icon.svg");
    sdl::RendererHandle handle = window ? window->CreateRenderer(&error) : nullptr;
    if (!handle)
      return Fail("cannot open the game window: " + error, 1);
    auto renderer =
        std::make_unique<sdl::SdlRenderer>(std::move(handle), engine.screen(), engine.log());
    pixels_per_unit = renderer->pixelScale();
    window_renderer = renderer.get();
    engine.SetRenderer(std::move(renderer));
    if (auto audio = sdl::SdlAudioOutput::Open(engine.log()))
      engine.SetAudioOutput(std::move(audio));
  } else if (auto headless =
                 sdl::SdlRenderer::CreateHeadless(engine.screen(), 1.0f, engine.log())) {
    // Headless runs draw only the frames whose picture is asked for.
    engine.SetRenderer(std::make_unique<engine::OnDemandRenderer>(std::move(headless)));
  }

  // Art is rasterised at the size it is drawn: screen pixels per canvas unit (the canvases
  // expand: the smaller of the width and height ratios) times the target's pixels per screen
  // pixel.
  const float screen_pixels_per_unit =
      std::min(static_cast<float>(options.screen.width) / 1080.0f,
               static_cast<float>(options.screen.height) / 1920.0f);
  pixels_per_unit *= screen_pixels_per_unit;
  LoadedAssets assets = LoadAssets(assets_folder, pixels_per_unit, engine.log(), in_cache("sounds"),
                                   in_cache("art-checked"));
  // Settings come from the assets' config folder; a bad file gives one error line and defaults.
  scene_options.settings = LoadGameSettings(assets_folder / "config", engine.log());
  engine.application().SetIdentifier(scene_options.settings.applicationIdentifier);
  Korvel::Advertising::AdvertisingConfig::Provide(
      scene_options.settings.advertising
          ? std::optional(Korvel::Advertising::AdvertisingConfig::FromSettings(
                *scene_options.settings.advertising))
          : std::nullopt);
  games::GamesClientOptions games_options = CloudOnceServices::ClientOptions(folders.data);
  games_options.clock = [] {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  auto games_client = std::make_unique<games::GamesClient>(std::move(games_options));
  games::GamesClient& games = *games_client;
  CloudOnceServices::Configure(std::move(games_client), scene_options.settings.leaderboards);
  StartDesktopServices(engine, windowed);
  engine.log().Info(
      "assets: " +
      std::to_string(assets.scene.antAtlas->size() + assets.scene.looseSprites.size()) +
      " sprites in " + std::to_string(static_cast<int>(assets.artSeconds * 1000)) + " ms, " +
      std::to_string(assets.scene.clips.size()) + " sounds in " +
      std::to_string(static_cast<int>(assets.soundSeconds * 1000)) + " ms");
  BuildGameScene(engine.scene(), assets.scene, scene_options);
  engine.Start();
  ShowSavingNotice(engine);
  // In a window, the art that waits to be drawn is made ready in the background; headless runs
  // draw only the frames whose picture is asked for, so they rasterise only those.
  std::optional<ArtPrefetch> prefetch;
  std::optional<ArtRescale> rescale;
  if (window) {
    prefetch.emplace(assets.scene);
    // A resized window gets its art drawn again at the new size.
    rescale.emplace(std::move(assets.drawings), pixels_per_unit, engine.log());
  }

  ScriptPlayer player(std::move(script));
  std::optional<Autoplay> autoplay;
  if (options.autoplay)
    autoplay.emplace(*options.autoplay, engine_options.seed);

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 loop_start = SDL_GetPerformanceCounter();
  Uint64 last = loop_start;
  double last_dt = fixed_dt > 0 ? fixed_dt : 1.0 / 60.0;
  bool quit = false;
  while (!quit && !engine.application().quitRequested()) {
    if (window && !window->PumpEvents(engine.input(), engine.screen()))
      break;
    // SDL turns SIGTERM and SIGINT into a quit request, which a window reads with its events; a
    // headless run looks for it every few frames, so a signal ends it as closing a window does.
    if (!window && engine.time().frameCount() % kQuitCheckFrames == 0 && SDL_QuitRequested())
      break;
    // The clock this frame will have, so script events land on the frame they name.
    const double frame_time = fixed_dt > 0
                                  ? static_cast<double>(engine.time().frameCount() + 1) * fixed_dt
                                  : engine.time().time() + last_dt;
    std::vector<std::string> screenshots;
    player.Feed(engine, frame_time, screenshots, quit);
    if (autoplay)
      autoplay->BeforeFrame(engine);
    if (recorder)
      recorder->Record(frame_time, engine.input().queued());

    const Uint64 now = SDL_GetPerformanceCounter();
    last_dt = static_cast<double>(now - last) / frequency;
    engine.Frame(last_dt);
    last = now;
    if (rescale) {
      rescale->Frame(static_cast<double>(now - loop_start) / frequency,
                     window_renderer->pixelScale() * screen_pixels_per_unit);
    }

    for (const std::string& file : screenshots) {
      const engine::Screen& screen = engine.screen();
      engine::TextureRef picture =
          engine.renderer().ReadPixels(0, 0, screen.width(), screen.height());
      if (auto failure = engine::WritePngFile(engine.imageEncoder(), *picture, file))
        engine.log().Warning(*failure);
    }
    if (options.quitAfter && engine.time().time() >= *options.quitAfter - kDueTolerance)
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
  // How fast the game ran: headless runs report it so benchmarks can read it off.
  const double loop_seconds =
      static_cast<double>(SDL_GetPerformanceCounter() - loop_start) / frequency;
  engine.log().Info("frames: " + std::to_string(engine.time().frameCount()) + " frames, " +
                    std::to_string(engine.time().time()) + " s of game time in " +
                    std::to_string(loop_seconds) + " s");
  if (window && window_file)
    RememberGameWindow(*window, *window_file, engine.log());
  games.FinishWrites();
  engine.Quit();
  engine.events().Emit("quit");
  return 0;
}

}  // namespace app
