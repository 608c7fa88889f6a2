// Builds the result screen under the canvas, laid out for the 1080 x 1920 reference. The
// caller decides whether it starts open and sets its share link from the settings.
#pragma once

#include "game/scene/scene_assets.h"
#include "platform/engine/game_object.h"

engine::GameObject& BuildGameOverPanel(engine::GameObject& canvas, const SceneAssets& assets);
