// The start-up both programs share, the desktop's (GameHost) and the browser's (web/web_main):
// the scene's options from the command line, the engine's options, the first event, the
// language, and the game's services (settings, the house ads' config, the leaderboards'
// client). Each program keeps its own window, renderer, sound, assets and frame loop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "app/command_line.h"
#include "game/scene/game_scene.h"
#include "game/services/gpgs_ids.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/io/player_folders.h"

namespace games {
class GamesClient;
}

namespace app {

// The player, the first panel or the preview the command line asks for; the message when it
// names a panel the game does not have.
std::variant<GameSceneOptions, std::string> SceneOptionsFrom(const Options& options);

// The engine's options for a run on these folders with this step (0: the wall clock) and seed.
engine::EngineOptions EngineOptionsFor(const Options& options, const engine::PlayerFolders& folders,
                                       double fixed_dt, std::uint64_t seed);

// The run's first event: `start` {seed, screen}.
void EmitStart(engine::Engine& engine, const Options& options, std::uint64_t seed);

// Loads the catalogues in `locale_folder` and starts the language: the player's stored choice,
// else the one the environment asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as gettext reads
// them; the browser's page sets them from its languages), else the sources'.
void StartLanguageFrom(engine::Engine& engine, const std::filesystem::path& locale_folder);

struct GameServices {
  GPGSIds leaderboards;                 // the leaderboards' ids, from the settings
  games::GamesClient* games = nullptr;  // owned by CloudOnceServices
};

// Reads the settings from the assets' config folder into `scene_options` (a bad file gives one
// error line and the defaults), names the application, provides the house ads' config and
// opens the leaderboards' client on the data folder.
GameServices StartGameServices(engine::Engine& engine, const std::filesystem::path& assets_folder,
                               const std::filesystem::path& data_folder,
                               GameSceneOptions& scene_options);

// The start-up report of the renderer, audio output, picture encoder and games service.
void ReportServices(engine::Engine& engine);

}  // namespace app
