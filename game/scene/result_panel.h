// Builds the result screen under the canvas, laid out for the 1080 x 1920 reference. The
// caller decides whether it starts open and sets its share link from the settings.
#pragma once

#include "game/scene/scene_assets.h"
#include "platform/engine/core/game_object.h"

// The frame's size and where the score label sits on it, in the frame art's units; the stars
// beside the score are at (+-360, 450), 80 units across, and smaller ones at (+-302, 370), 44
// across.
inline constexpr engine::Vec2 kResultFrame{960, 1500};
inline constexpr engine::Vec2 kScoreCentre{0, 455};
inline constexpr engine::Vec2 kScoreSize{520, 140};

engine::GameObject& BuildGameOverPanel(engine::GameObject& canvas, const SceneAssets& assets);
