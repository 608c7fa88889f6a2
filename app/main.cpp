// Quibzy's entry point. The window, art and sound backends are not wired in yet, so the program
// runs the engine and the screen framework headless for one simulated second and says so.
#include <cstdio>
#include <memory>

#include "game/shell/panel_controller.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/player_folders.h"
#include "platform/tween/tween_system.h"

int main() {
  const engine::PlayerFolders folders =
      engine::ResolvePlayerFolders(std::nullopt, engine::ProcessEnvironment());
  if (auto error = engine::CreatePlayerFolders(folders)) {
    std::fprintf(stderr, "quibzy: cannot make the player folders: %s\n", error->c_str());
    return 1;
  }

  engine::EngineOptions options;
  options.fixedStep = engine::Time::kDefaultFixedStep;
  options.dataFolder = folders.data;
  options.cacheFolder = folders.cache;
  engine::Engine engine(options);
  engine.AddSystem(std::make_unique<tween::TweenSystem>());

  engine::GameObject& canvas = engine.scene().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<Korvel::PanelController>().canvas = canvas.ref();
  engine.Start();
  for (int frame = 0; frame < 60; ++frame)
    engine.Frame();
  engine.Quit();

  std::printf(
      "Quibzy: the engine ran one second headless. The game window comes in a later version.\n");
  return 0;
}
