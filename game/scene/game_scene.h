// Builds the one scene of the game: the managers, the canvas with its panel controller, and
// every panel with its objects, layout, art names and scene values, for the 1080 x 1920
// reference.
#pragma once

#include "game/scene/scene_assets.h"
#include "game/shell/enums.h"
#include "game/shell/game_settings.h"
#include "platform/engine/core/scene.h"

struct GameSceneOptions {
  // The panel active when the scene loads (the others start closed).
  Korvel::PanelId firstPanel = Korvel::PanelId::HomePanel;
  // The developers' preview instead of any panel.
  bool startOnDemo = false;
  // The player to start as; 0: the one who played last.
  int player = 0;
  GameSettings settings;
};

// Whether the scene has a panel of that id (the ones the game can start on).
bool SceneHasPanel(Korvel::PanelId id);

void BuildGameScene(engine::Scene& scene, const SceneAssets& assets,
                    const GameSceneOptions& options = {});
