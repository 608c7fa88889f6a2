// Builds the players' parts of the scene: the row of players on the home panel, the player
// picker and the grown-up gate (both direct children of the canvas, built last so they draw
// above every panel), laid out for the 1080 x 1920 reference.
#pragma once

#include "game/scene/scene_assets.h"
#include "platform/engine/core/game_object.h"

class HomePanel;

void BuildPlayerRow(engine::GameObject& panel, HomePanel& home, const SceneAssets& assets);
engine::GameObject& BuildPlayerPicker(engine::GameObject& canvas, HomePanel& home,
                                      const SceneAssets& assets);
engine::GameObject& BuildGrownUpGate(engine::GameObject& canvas, const SceneAssets& assets);
