// Builds the mode chooser and the element selection page under the canvas, laid out for the
// 1080 x 1920 reference. The caller decides whether each panel starts open.
#pragma once

#include "game/scene/scene_assets.h"
#include "platform/engine/core/game_object.h"

engine::GameObject& BuildModesPanel(engine::GameObject& canvas, const SceneAssets& assets);
engine::GameObject& BuildSelectionPage(engine::GameObject& canvas, const SceneAssets& assets);
