// The start-up steps the desktop and the browser programs share.
#include "app/game_start.h"

#include <chrono>
#include <optional>
#include <string>

#include "game/services/advertising_config.h"
#include "game/services/cloud_once_services.h"
#include "game/shell/enum_names.h"
#include "game/shell/game_settings.h"
#include "game/shell/language.h"
#include "platform/engine/core/service_report.h"
#include "platform/engine/locale/language_choice.h"

namespace app {

// Turns the command line and the player's folders into what a run starts from. The scene options
// are made before an engine exists, so a bad panel name can end the run early. StartGameServices
// later writes the settings into the same options, so it has to run before the scene is built from
// them. ReportServices reads the client that StartGameServices hands to CloudOnceServices, so it
// comes after it.
std::variant<GameSceneOptions, std::string> SceneOptionsFrom(const Options& options) {
  GameSceneOptions scene_options;
  scene_options.player = options.player;
  // Both spellings of the demo set a flag and skip the lookup by name; with no panel given,
  // neither branch runs and firstPanel keeps its default.
  if (options.panel == "demo" || options.panel == "DemoPanel") {
    scene_options.startOnDemo = true;
  } else if (options.panel) {
    // A name can fail in two ways, as no known panel id or as an id this scene lacks, and both
    // give the same message.
    const auto panel = PanelIdFromName(*options.panel);
    if (!panel || !SceneHasPanel(*panel))
      return "--panel: the game has no panel named '" + *options.panel + "'";
    scene_options.firstPanel = *panel;
  }
  return scene_options;
}

engine::EngineOptions EngineOptionsFor(const Options& options, const engine::PlayerFolders& folders,
                                       double fixed_dt, std::uint64_t seed) {
  engine::EngineOptions engine_options;
  engine_options.fixedStep = fixed_dt;
  engine_options.seed = seed;
  engine_options.screenWidth = options.screen.width;
  engine_options.screenHeight = options.screen.height;
  engine_options.dataFolder = folders.data;
  engine_options.cacheFolder = folders.cache;
  return engine_options;
}

void EmitStart(engine::Engine& engine, const Options& options, std::uint64_t seed) {
  // The event carries the seed as a signed number, so one above 2^63 - 1 shows as negative.
  engine.events().Emit("start", {{"seed", static_cast<long long>(seed)},
                                 {"screen", std::to_string(options.screen.width) + "x" +
                                                std::to_string(options.screen.height)}});
}

void StartLanguageFrom(engine::Engine& engine, const std::filesystem::path& locale_folder) {
  const int catalogues = engine.translator().LoadFolder(locale_folder, engine.log());
  engine.log().Info("languages: " + std::to_string(catalogues) + " catalogues in " +
                    locale_folder.string());
  StartLanguage(
      engine::LanguageFromEnvironment(engine::ProcessEnvironment(), AvailableLanguages()));
}

GameServices StartGameServices(engine::Engine& engine, const std::filesystem::path& assets_folder,
                               const std::filesystem::path& data_folder,
                               GameSceneOptions& scene_options) {
  scene_options.settings = LoadGameSettings(assets_folder / "config", engine.log());
  engine.application().SetIdentifier(scene_options.settings.applicationIdentifier);
  Korvel::Advertising::AdvertisingConfig::Provide(
      scene_options.settings.advertising
          ? std::optional(Korvel::Advertising::AdvertisingConfig::FromSettings(
                *scene_options.settings.advertising))
          : std::nullopt);
  games::GamesClientOptions games_options = CloudOnceServices::ClientOptions(data_folder);
  // Wall-clock seconds with their fraction, so 1500 ms after the epoch reads as 1.5; the engine's
  // fixed step has no effect on it.
  games_options.clock = [] {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  GameServices services;
  services.leaderboards = scene_options.settings.leaderboards;
  auto client = std::make_unique<games::GamesClient>(std::move(games_options));
  // The raw pointer is taken before the move below, which leaves client null. CloudOnceServices
  // holds the object from then on, so GameHost::Shutdown drops its copy of this pointer before it
  // calls Configure again.
  services.games = client.get();
  CloudOnceServices::Configure(std::move(client), services.leaderboards);
  return services;
}

void ReportServices(engine::Engine& engine) {
  engine::ReportService("renderer", engine.renderer().description());
  engine::ReportService("audio output", engine.audio().description());
  engine::ReportService("picture encoder", engine.imageEncoder().description());
  const bool stored = CloudOnceServices::Instance().client().scores().available();
  // No path in the report: replays on other folders must log the same events.
  engine::ReportService("games service",
                        stored ? "local leaderboards in an SQLite database in the data folder"
                               : "local leaderboards without storage (scores are not kept)");
}

}  // namespace app
