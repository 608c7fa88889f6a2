// The survival mode's numbers and best score.
#include "game/gameplay/survival_mode.h"

#include "game/gameplay/players.h"
#include "platform/engine/core/engine.h"

// Sets up the survival rules through the FoodGamePlay constructor and keeps the best score under
// the current player's own store key, where a missing entry reads as 0.
SurvivalMode::SurvivalMode()
    : FoodGamePlay({GameOverType::SURVIVAL, "SURVIVAL", AntMode::Survival, AntMode::Time, 40, 0.5,
                    0.425, 0.35, true}) {}

int SurvivalMode::GetHighScoreSruvivalMode() {
  return engine::Engine::Current().store().GetInt(Players::CurrentKey(kHighScoreKey), 0);
}

// Score overwrites the stored best without a comparison, so pass only a new best.
void SurvivalMode::SetHighScoreSruvivalMode(int Score) {
  engine::KeyValueStore& store = engine::Engine::Current().store();
  store.SetInt(Players::CurrentKey(kHighScoreKey), Score);
  store.Save();
}
