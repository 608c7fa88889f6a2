// The result screen.
#include "game/menus/game_over_panel.h"

#include "game/presentation/audio_manager.h"
#include "platform/engine/engine.h"

void GameOverPanel::OnActivated() {
  const int score = static_cast<int>(currentGameOverSummary.score);
  if (engine::TextLabel* label = textScore.get())
    label->text = std::to_string(score);
  if (engine::TextLabel* label = textBestScore.get()) {
    const int best = engine::Engine::Current().store().GetInt("TimeModeHighScore", 0);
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
  ClosePanelWithTransition(Korvel::PanelId::TimeModePanel);
}

void GameOverPanel::OnClick_MainMenu() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayOneShot("button");
  ClosePanelWithTransition(Korvel::PanelId::HomePanel);
}
