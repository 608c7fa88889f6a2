// The survival mode: ants that reach the food eat their lives' worth of it; the game ends when
// the food is gone. Best score under "SurvivalModeHighScore".
#pragma once

#include "game/gameplay/food_game_play.h"

class SurvivalMode : public FoodGamePlay {
 public:
  static constexpr const char* kHighScoreKey = "SurvivalModeHighScore";

  SurvivalMode();
  int GetHighScore() override { return GetHighScoreSruvivalMode(); }
  void SetHighScore(int Score) override { SetHighScoreSruvivalMode(Score); }
  static int GetHighScoreSruvivalMode();
  // Stores and saves at once: a new best must survive a crash.
  static void SetHighScoreSruvivalMode(int Score);
};
