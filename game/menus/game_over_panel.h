// The result screen. For now it holds the two result slots the game screens fill when a game
// ends: the result record and the picture of the play field.
#pragma once

#include "game/shell/base_panel.h"
#include "game/shell/game_over_summary.h"
#include "platform/engine/texture.h"

class GameOverPanel : public Korvel::BasePanel {
 public:
  static inline GameOverSummary currentGameOverSummary{GameOverType::TIME, 0.0f};
  // Owned here; the result screen shows it and lets it go when it closes.
  static inline engine::TextureRef gameplaySS;
};
