// The result screen: it holds the two result slots the game screens fill when a game ends
// (the result record and the picture of the play field), shows the score, the best score and
// the picture, and offers another game.
#pragma once

#include "game/shell/base_panel.h"
#include "game/shell/game_over_summary.h"
#include "platform/engine/raw_image.h"
#include "platform/engine/text_label.h"
#include "platform/engine/texture.h"

class GameOverPanel : public Korvel::BasePanel {
 public:
  static inline GameOverSummary currentGameOverSummary{GameOverType::TIME, 0.0f};
  // Owned here; the result screen shows it and lets it go when it closes.
  static inline engine::TextureRef gameplaySS;

  engine::Ref<engine::TextLabel> textScore;
  engine::Ref<engine::TextLabel> textBestScore;
  engine::Ref<engine::RawImage> gameplayPicture;

  void OnCreated() override { panelId = Korvel::PanelId::GameOverPanel; }
  void OnActivated() override;
  void OnDeactivated() override;
  void OnClick_PlayAgain();
  void OnClick_MainMenu();
};
