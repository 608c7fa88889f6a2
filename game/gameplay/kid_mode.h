// The kids mode: friendlier kids-look ants without big ants, slower spawning, and every ant that
// reaches the food takes exactly one unit of it. Best score under "KidModeHighScore".
#pragma once

#include "game/gameplay/food_game_play.h"

class KidMode : public FoodGamePlay {
 public:
  static constexpr const char* kHighScoreKey = "KidModeHighScore";

  KidMode();
  int GetHighScore() override { return GetHighScoreKidMode(); }
  void SetHighScore(int Score) override { SetHighScoreKidMode(Score); }
  static int GetHighScoreKidMode();
  // Stores and saves at once: a new best must survive a crash.
  static void SetHighScoreKidMode(int Score);
};
