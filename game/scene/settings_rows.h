// The settings screen's comfort rows, placed on its card: a volume staircase under each sound
// switch and the calm-motion switch. Card units, the card's centre at 0.
#pragma once

#include "game/menus/volume_steps.h"
#include "game/scene/scene_assets.h"
#include "platform/engine/core/game_object.h"

void BuildVolumeSteps(engine::GameObject& card, const char* name, float y,
                      VolumeSteps::Channel channel, const SceneAssets& assets);
void BuildCalmMotionRow(engine::GameObject& card, float y, const SceneAssets& assets);
