// Builds the home panel, the settings panel, the credits pop-up and the demo panel under the
// canvas, laid out for the 1080 x 1920 reference. Each panel comes back inactive except the
// home panel, which the scene leaves open at start-up; the caller decides.
#pragma once

#include "game/menus/home_links.h"
#include "game/scene/scene_assets.h"
#include "platform/engine/core/game_object.h"

engine::GameObject& BuildHomePanel(engine::GameObject& canvas, const SceneAssets& assets,
                                   const HomeLinks& links = {});
engine::GameObject& BuildSettingPanel(engine::GameObject& canvas, const SceneAssets& assets);
// A direct child of the canvas, built after the settings panel so it draws above it.
engine::GameObject& BuildCreditPopUp(engine::GameObject& canvas, const SceneAssets& assets);
engine::GameObject& BuildDemoPanel(engine::GameObject& canvas, const SceneAssets& assets);
