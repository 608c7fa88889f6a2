// Start-up, the frame loop and shutdown of the program.
#include "app/game_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/desktop_services.h"
#include "app/game_start.h"
#include "app/game_window.h"
#include "app/saving_notice.h"
#include "app/window_geometry.h"
#include "game/services/cloud_once_services.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/player_folders.h"
#include "platform/engine/media/image_encoder.h"
#include "platform/engine/media/on_demand_renderer.h"
#include "platform/sdk/share/share_sheet.h"
#include "platform/sdl/png_encoder.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_url_opener.h"
#include "platform/sdl/svg_rasterizer.h"
#include "platform/tween/tween_system.h"

namespace app {

namespace {

// While the window is away the loop wakes this often to look for a quit.
constexpr int kAwayWakeMs = 250;
// A headless run looks for a quit (SIGINT, SIGTERM) this many frames apart.
constexpr long long kQuitCheckFrames = 16;

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void SetWindowIcon(sdl::SdlWindow& window, const std::filesystem::path& file) {
  // The icon is a drawing of a few kilobytes.
  const std::optional<std::string> svg = engine::ReadWholeFile(file, 1u << 20);
  if (!svg)
    return;
  auto icon = sdl::RasterizeSvg(*svg, 64, 64);
  if (auto* texture = std::get_if<engine::Texture>(&icon))
    window.SetIcon(*texture);
}

}  // namespace

GameHost::GameHost(const Options& options, std::filesystem::path assets_folder,
                   std::filesystem::path locale_folder)
    : options_(options),
      assets_folder_(std::move(assets_folder)),
      locale_folder_(std::move(locale_folder)),
      windowed_(!options.headless),
      window_file_(WindowStateFile(options.dataDir, engine::ProcessEnvironment())) {}

GameHost::~GameHost() {
  Shutdown(QuitCause::kGame);
}

std::optional<int> GameHost::Fail(const std::string& message, int code) {
  std::fprintf(stderr, "quibzy: %s\n", message.c_str());
  return code;
}

std::optional<int> GameHost::Setup(GameSceneOptions scene_options,
                                   std::vector<ScriptEvent> script) {
  // 1. SDL. A headless run uses the dummy video driver; SDL turns SIGINT and SIGTERM into a
  // quit event in both kinds of run, which the loop reads every frame.
  if (!windowed_)
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  sdl::SetApplicationIdentity("org.quibzy.Quibzy", "Quibzy");
  std::string error;
  sdl_ = sdl::SdlContext::Start(windowed_, &error);
  if (!sdl_)
    return Fail("cannot start SDL: " + error, 1);

  // 2. The player's folders and the engine, which opens the store.
  engine::PlayerFolders folders =
      engine::ResolvePlayerFolders(options_.dataDir, engine::ProcessEnvironment());
  // A folder that cannot be made (a read-only or full disk) does not stop the game: it plays on,
  // the line goes to the log once it is open, and every save that fails warns on its own. A
  // refused folder comes back empty: nothing is read from it or saved.
  const std::optional<std::string> folder_failure = engine::CreatePlayerFolders(folders);
  const auto in_cache = [&](const char* name) {
    return folders.cache.empty() ? folders.cache : folders.cache / name;
  };
  fixed_dt_ = options_.fixedDt.value_or(options_.headless ? 1.0 / 60.0 : 0.0);
  seed_ = options_.seed.value_or(SeedFromClock());
  engine_ = std::make_unique<engine::Engine>(
      EngineOptionsFor(options_, folders, fixed_dt_, seed_), nullptr,
      windowed_ ? std::make_unique<sdl::SdlUrlOpener>() : nullptr);
  engine::Engine& engine = *engine_;
  engine.AddSystem(std::make_unique<tween::TweenSystem>());
  engine.SetImageEncoder(std::make_unique<sdl::PngEncoder>());

  // 3. The event log and the input recording.
  if (options_.events) {
    events_ = EventLogWriter::Open(*options_.events, engine, &error);
    if (!events_)
      return Fail(error, 1);
  }
  if (folder_failure)
    engine.log().Warning(*folder_failure);
  if (options_.record) {
    std::ofstream out(*options_.record);
    if (!out)
      return Fail("cannot write " + options_.record->string(), 1);
    recorder_ = std::make_unique<Recorder>(std::move(out), seed_);
  }
  EmitStart(engine, options_, seed_);
  StartLanguageFrom(engine, locale_folder_);

  // 4. The window (hidden until its first frame is drawn, so it never shows black), its
  // renderer and the sound device.
  float pixels_per_unit = 1.0f;
  if (windowed_) {
    if (auto failed = OpenWindow())
      return failed;
    pixels_per_unit = renderer_->pixelScale();
  } else if (auto headless =
                 sdl::SdlRenderer::CreateHeadless(engine.screen(), 1.0f, engine.log())) {
    // Headless runs draw only the frames whose picture is asked for.
    engine.SetRenderer(std::make_unique<engine::OnDemandRenderer>(std::move(headless)));
  }

  // 5. The assets, the settings, the leaderboards (which open their database) and the scene.
  // Art is rasterised at the size it is drawn: screen pixels per canvas unit (the canvases
  // expand: the smaller of the width and height ratios) times the target's pixels per screen
  // pixel.
  screen_pixels_per_unit_ = std::min(static_cast<float>(options_.screen.width) / 1080.0f,
                                     static_cast<float>(options_.screen.height) / 1920.0f);
  pixels_per_unit *= screen_pixels_per_unit_;
  assets_ = LoadAssets(assets_folder_, pixels_per_unit, engine.log(), in_cache("sounds"),
                       in_cache("art-checked"));
  if (auto unusable = UnusableAssets(*assets_, assets_folder_))
    return Fail(*unusable, 1);
  const GameServices services =
      StartGameServices(engine, assets_folder_, folders.data, scene_options);
  leaderboards_ = services.leaderboards;
  games_ = services.games;
  StartDesktopServices(engine, windowed_);
  engine.log().Info(
      "assets: " +
      std::to_string(assets_->scene.antAtlas->size() + assets_->scene.looseSprites.size()) +
      " sprites in " + std::to_string(static_cast<int>(assets_->artSeconds * 1000)) + " ms, " +
      std::to_string(assets_->scene.clips.size()) + " sounds in " +
      std::to_string(static_cast<int>(assets_->soundSeconds * 1000)) + " ms");
  BuildGameScene(engine.scene(), assets_->scene, scene_options);
  engine.Start();
  started_ = true;
  ShowSavingNotice(engine);

  // 6. In a window, the art that waits to be drawn is made ready in the background, and drawn
  // again at a new size when the window is resized; headless runs draw only the frames whose
  // picture is asked for, so they rasterise only those.
  if (window_) {
    prefetch_.emplace(assets_->scene);
    rescale_.emplace(std::move(assets_->drawings), pixels_per_unit, engine.log());
  }
  player_.emplace(std::move(script));
  if (options_.autoplay)
    autoplay_.emplace(*options_.autoplay, seed_);
  return std::nullopt;
}

std::optional<int> GameHost::OpenWindow() {
  std::string error;
  window_ = OpenGameWindow(options_, window_file_, engine_->log(), &error);
  if (!window_)
    return Fail("cannot open the game window: " + error, 1);
  SetWindowIcon(*window_, assets_folder_ / "icon.svg");
  sdl::RendererHandle handle = window_->CreateRenderer(&error);
  if (!handle)
    return Fail("cannot open the game window: " + error, 1);
  auto renderer =
      std::make_unique<sdl::SdlRenderer>(std::move(handle), engine_->screen(), engine_->log());
  renderer_ = renderer.get();
  engine_->SetRenderer(std::move(renderer));
  if (auto audio = sdl::SdlAudioOutput::Open(engine_->log()))
    engine_->SetAudioOutput(std::move(audio));
  return std::nullopt;
}

bool GameHost::PumpWindow(QuitCause& cause) {
  engine::Engine& engine = *engine_;
  if (!window_->PumpEvents(engine.input(), engine.screen())) {
    cause = window_->closedByPlayer() ? QuitCause::kWindow : QuitCause::kSignal;
    return false;
  }
  if (window_->TakeExposed() && renderer_ != nullptr)
    renderer_->Invalidate();
  const bool focused = window_->focused();
  const bool away = window_->away();
  // The next frame hears that the window went away, and pauses a running game.
  engine.application().SetWindowLeft((was_focused_ && !focused) || (!was_away_ && away));
  if (focused != was_focused_)
    engine.events().Emit("window", {{"state", std::string(focused ? "focused" : "unfocused")}});
  if (away != was_away_)
    engine.events().Emit("window", {{"state", std::string(away ? "away" : "back")}});
  was_focused_ = focused;
  was_away_ = away;
  return true;
}

bool GameHost::RestWhileAway(QuitCause& cause) {
  engine::Engine& engine = *engine_;
  engine.audio().SetPaused(true);
  HoldBackgroundWork(true);
  // Once the pictures and clips being made when the window went are done, the program sleeps.
  bool asleep = false;
  while (window_->away()) {
    if (!asleep && BackgroundResting()) {
      asleep = true;
      engine.events().Emit("asleep", {});
    }
    sdl::SdlWindow::WaitForEvent(kAwayWakeMs);
    if (!window_->PumpEvents(engine.input(), engine.screen())) {
      cause = window_->closedByPlayer() ? QuitCause::kWindow : QuitCause::kSignal;
      return false;
    }
  }
  engine.audio().SetPaused(false);
  HoldBackgroundWork(false);
  engine.events().Emit("window", {{"state", std::string("back")}});
  was_away_ = false;
  if (renderer_ != nullptr)
    renderer_->Invalidate();
  // The time spent away did not pass for the game.
  pacer_.Restart(Seconds());
  return true;
}

void GameHost::HoldBackgroundWork(bool held) {
  if (prefetch_)
    prefetch_->Hold(held);
  if (rescale_)
    rescale_->Hold(held);
  if (assets_ && assets_->sounds)
    assets_->sounds->Hold(held);
}

bool GameHost::BackgroundResting() const {
  return (!prefetch_ || prefetch_->resting()) && (!rescale_ || rescale_->resting()) &&
         (!assets_ || !assets_->sounds || assets_->sounds->resting());
}

void GameHost::ReportMadeAhead(double seconds) {
  if (made_ahead_ || !prefetch_ || !prefetch_->idle() ||
      (assets_->sounds && !assets_->sounds->idle()))
    return;
  made_ahead_ = true;
  const long long pictures = static_cast<long long>(prefetch_->size());
  const long long clips = assets_->sounds ? static_cast<long long>(assets_->sounds->made()) : 0;
  engine_->log().Info("art: " + std::to_string(pictures) + " pictures and " +
                      std::to_string(clips) + " sounds made ahead in " +
                      std::to_string(static_cast<int>(seconds * 1000)) + " ms");
  engine_->events().Emit("made_ahead", {{"pictures", pictures}, {"clips", clips}});
}

void GameHost::TakeScreenshots(const std::vector<std::string>& files) {
  engine::Engine& engine = *engine_;
  for (const std::string& file : files) {
    const engine::Screen& screen = engine.screen();
    engine::TextureRef picture =
        engine.renderer().ReadPixels(0, 0, screen.width(), screen.height());
    if (auto failure = engine::WritePngFile(engine.imageEncoder(), *picture, file))
      engine.log().Warning(*failure);
  }
}

QuitCause GameHost::Run() {
  engine::Engine& engine = *engine_;
  const double loop_start = Seconds();
  double last_dt = fixed_dt_ > 0 ? fixed_dt_ : 1.0 / 60.0;
  QuitCause cause = QuitCause::kGame;
  bool script_quit = false;
  while (!engine.application().quitRequested()) {
    if (window_) {
      if (!PumpWindow(cause))
        break;
      // One frame runs after the window went away, in which the game pauses; then nothing
      // runs, and nothing is drawn, until the window is back.
      if (window_->away() && !engine.application().windowLeft() && !RestWhileAway(cause))
        break;
    } else if (engine.time().frameCount() % kQuitCheckFrames == 0) {
      SDL_PumpEvents();
      if (SDL_HasEvent(SDL_QUIT)) {
        cause = QuitCause::kSignal;
        break;
      }
    }
    // The clock this frame will have, so script events land on the frame they name.
    const double frame_time = fixed_dt_ > 0
                                  ? static_cast<double>(engine.time().frameCount() + 1) * fixed_dt_
                                  : engine.time().time() + last_dt;
    std::vector<std::string> screenshots;
    player_->Feed(engine, frame_time, screenshots, script_quit);
    if (script_quit) {
      cause = QuitCause::kScript;
      break;
    }
    if (autoplay_)
      autoplay_->BeforeFrame(engine);
    if (recorder_)
      recorder_->Record(frame_time, engine.input().queued());

    const double now = Seconds();
    last_dt = pacer_.BeginFrame(now);
    engine.Frame(last_dt);
    engine.application().SetWindowLeft(false);
    if (rescale_)
      rescale_->Frame(now - loop_start, renderer_->pixelScale() * screen_pixels_per_unit_);
    if (window_ && !shown_) {
      // The first frame is drawn: now the window may show.
      window_->Show();
      shown_ = true;
    }
    ReportMadeAhead(now - loop_start);
    TakeScreenshots(screenshots);
    if (options_.quitAfter && engine.time().time() >= *options_.quitAfter - kDueTolerance) {
      cause = QuitCause::kTimeUp;
      break;
    }
    if (window_) {
      const int fps = engine.time().targetFrameRate() > 0 ? engine.time().targetFrameRate() : 60;
      const double sleep = pacer_.SleepAfter(Seconds(), fps);
      if (sleep >= 0.001)
        SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
    }
  }
  // How fast the game ran: headless runs report it so benchmarks can read it off.
  const double loop_seconds = Seconds() - loop_start;
  std::string line = "frames: " + std::to_string(engine.time().frameCount()) + " frames, " +
                     std::to_string(engine.time().time()) + " s of game time in " +
                     std::to_string(loop_seconds) + " s";
  if (renderer_ != nullptr) {
    line += "; " + std::to_string(renderer_->framesDrawn()) + " drawn, " +
            std::to_string(renderer_->framesSkipped()) + " unchanged and skipped, longest " +
            std::to_string(static_cast<int>(pacer_.longestFrame() * 1000.0)) +
            " ms after the first";
  }
  engine.log().Info(line);
  return cause;
}

void GameHost::Shutdown(QuitCause cause) {
  if (shut_down_)
    return;
  shut_down_ = true;
  // 1. The background rasterisers stop (they read the assets' textures), and the window's place
  // is remembered.
  rescale_.reset();
  prefetch_.reset();
  if (window_ && window_file_)
    RememberGameWindow(*window_, *window_file_, engine_->log());
  if (engine_ && started_) {
    // 2. The game hears that it quits and the store is saved.
    engine_->Quit();
    engine_->events().Emit("quit", {{"by", std::string(QuitCauseName(cause))}});
    // 3. The leaderboard's last writes finish and its database closes, which folds its
    // write-ahead log back into it and removes the -wal and -shm files; the desktop's share sheet,
    // which holds SDL's clipboard, goes (no other sheet is reported in its place).
    games_->FinishWrites();
    games_ = nullptr;
    CloudOnceServices::Configure(nullptr, leaderboards_);
    share::ShareSheet::Install(nullptr);
  }
  // 4. The event log stops listening, then the assets go.
  events_.reset();
  recorder_.reset();
  autoplay_.reset();
  player_.reset();
  assets_.reset();
  // 5. The engine: its scene first, then the sound device, then the renderer, which frees its
  // textures before the SDL renderer they belong to. The window is still there.
  renderer_ = nullptr;
  engine_.reset();
  // 6. The window and its drawing context, after the renderer that drew into it.
  window_.reset();
  // 7. SDL and its libraries, last.
  sdl_.reset();
}

}  // namespace app
