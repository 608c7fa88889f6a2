// The running program: the parts it is made of, made in one order by Setup, driven by Run until
// something asks to quit, and taken down in the reverse order by Shutdown. The members are
// declared in the order they are made, so even a start that fails half-way (which leaves the
// rest to the destructor) takes them down in the right order. docs/ARCHITECTURE.md states both
// orders.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/art_prefetch.h"
#include "app/art_rescale.h"
#include "app/asset_library.h"
#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/event_log_writer.h"
#include "app/frame_pacer.h"
#include "app/quit_cause.h"
#include "app/script_player.h"
#include "game/scene/game_scene.h"
#include "platform/engine/core/engine.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace games {
class GamesClient;
}

namespace app {

class GameHost {
 public:
  // `locale_folder` holds the compiled message catalogues.
  GameHost(const Options& options, std::filesystem::path assets_folder,
           std::filesystem::path locale_folder);
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;
  ~GameHost();

  // Makes every part and starts the scene; the exit status of a start that failed, or none.
  std::optional<int> Setup(GameSceneOptions scene_options, std::vector<ScriptEvent> script);
  // The frame loop.
  QuitCause Run();
  // Saves what the player has and closes every part; runs once (the destructor calls it too).
  void Shutdown(QuitCause cause);

 private:
  std::optional<int> Fail(const std::string& message, int code);
  std::optional<int> OpenWindow();
  // One pass of the windowed loop's event handling; false when the loop is to stop.
  bool PumpWindow(QuitCause& cause);
  // Sleeps while the window cannot be seen, with its sound and the background work held; false
  // when a quit came.
  bool RestWhileAway(QuitCause& cause);
  void HoldBackgroundWork(bool held);
  // No background picture or clip is being made at this moment.
  bool BackgroundResting() const;
  // Once the background art and sound work first has nothing left to do, says so.
  void ReportMadeAhead(double seconds);
  void TakeScreenshots(const std::vector<std::string>& files);

  const Options options_;
  const std::filesystem::path assets_folder_;
  const std::filesystem::path locale_folder_;
  const bool windowed_;
  double fixed_dt_ = 0.0;
  std::uint64_t seed_ = 0;
  float screen_pixels_per_unit_ = 1.0f;
  const std::optional<std::filesystem::path> window_file_;  // where the window is remembered
  GPGSIds leaderboards_;
  bool started_ = false;
  bool shut_down_ = false;

  // In the order they are made; Shutdown takes them down from the bottom up.
  std::optional<sdl::SdlContext> sdl_;      // SDL, its image and font libraries
  std::unique_ptr<sdl::SdlWindow> window_;  // the window and its drawing context
  std::unique_ptr<engine::Engine> engine_;  // store, scene, renderer, sound device
  sdl::SdlRenderer* renderer_ = nullptr;    // the window's renderer, owned by the engine
  std::unique_ptr<EventLogWriter> events_;  // listens to the engine
  std::unique_ptr<Recorder> recorder_;
  games::GamesClient* games_ = nullptr;  // the leaderboards' client, owned by CloudOnceServices
  std::optional<LoadedAssets> assets_;
  std::optional<ArtPrefetch> prefetch_;  // reads the assets' textures
  std::optional<ArtRescale> rescale_;    // makes new textures for them
  std::optional<ScriptPlayer> player_;
  std::optional<Autoplay> autoplay_;
  FramePacer pacer_;
  bool shown_ = false;
  bool was_focused_ = true;
  bool was_away_ = false;
  bool made_ahead_ = false;
};

}  // namespace app
