// The kids mode's numbers and best score.
#include "game/gameplay/kid_mode.h"

#include "game/gameplay/players.h"
#include "platform/engine/core/engine.h"

// Hands the kids numbers to FoodGamePlay and keeps the best score under the current player's key,
// reading 0 when none is stored.
KidMode::KidMode()
    : FoodGamePlay(
          {GameOverType::KIDS, "KIDS", AntMode::Kid, AntMode::Kid, 50, 0.7, 0.55, 0.45, false}) {}

int KidMode::GetHighScoreKidMode() {
  return engine::Engine::Current().store().GetInt(Players::CurrentKey(kHighScoreKey), 0);
}

void KidMode::SetHighScoreKidMode(int Score) {
  engine::KeyValueStore& store = engine::Engine::Current().store();
  // The score is written as given, with no comparison against the old one here.
  store.SetInt(Players::CurrentKey(kHighScoreKey), Score);
  store.Save();
}
