// The result screen.
#include "game/menus/game_over_panel.h"

#include <algorithm>

#include "game/presentation/audio_manager.h"
#include "platform/engine/engine.h"

void GameOverPanel::OnActivated() {
  const int score = static_cast<int>(currentGameOverSummary.score);
  if (engine::TextLabel* label = textScore.get())
    label->text = std::to_string(score);
  if (engine::TextLabel* label = textBestScore.get()) {
    static constexpr const char* kBestKeys[] = {"TimeModeHighScore", "SurvivalModeHighScore",
                                                "KidModeHighScore"};
    const int mode = std::clamp(static_cast<int>(currentGameOverSummary.type), 0, 2);
    const int best = engine::Engine::Current().store().GetInt(kBestKeys[mode], 0);
    label->text = "Best " + std::to_string(std::max(best, score));
  }
  if (engine::RawImage* picture = gameplayPicture.get())
    picture->texture = gameplaySS;
  TransitioanAnimation();
}

void GameOverPanel::OnDeactivated() {
  if (engine::RawImage* picture = gameplayPicture.get())
    picture->texture.reset();
  gameplaySS.reset();
}

void GameOverPanel::OnClick_PlayAgain() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayOneShot("button");
  // The timed game starts again at once; the food modes go back to their choices.
  ClosePanelWithTransition(currentGameOverSummary.type == GameOverType::TIME
                               ? Korvel::PanelId::TimeModePanel
                               : Korvel::PanelId::SelectionPanel);
}

void GameOverPanel::OnClick_MainMenu() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayOneShot("button");
  ClosePanelWithTransition(Korvel::PanelId::HomePanel);
}
