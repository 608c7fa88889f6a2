// A small scene that shows the window, art and sound at work: the garden background, a red ant
// walking in a circle, a title and a pause button that plays the button sound.
#pragma once

#include "game/scene/scene_assets.h"
#include "platform/engine/scene.h"

void BuildShowcaseScene(engine::Scene& scene, const SceneAssets& assets);
