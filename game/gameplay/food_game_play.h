// What the survival and kids modes share: a food pile with a health value at the bottom of the
// field, time counting up, spawning that speeds up with it, a giant ant now and then, and the
// end when the food is gone. Each mode gives its own numbers.
#pragma once

#include <string>

#include "game/gameplay/base_game_play.h"
#include "game/gameplay/food_image.h"
#include "platform/engine/ui/image.h"

class FoodGamePlay : public BaseGamePlay {
 public:
  struct Rules {
    GameOverType overType;
    const char* modeName;  // as the event log spells it
    AntMode antMode;
    AntMode giantMode;
    int bossIntervalBase;
    double slowInterval;    // up to 20 s of play
    double middleInterval;  // up to 40 s
    double fastInterval;    // after that
    bool eatsLives;         // an ant takes its lives, or always one unit
  };

  engine::Ref<engine::TextLabel> textFoodRemain;
  engine::Ref<engine::Image> BackGound;
  engine::Ref<engine::GameObject> foodScoreImages;
  engine::Ref<FoodImage> foodImages;
  float maxHealth = 0.0f;
  float health = 0.0f;

  explicit FoodGamePlay(const Rules& rules);

  void OnActivated() override;
  void StartGamePlay() override;
  void OnClick_GamePauseButton() override;
  void OnClick_GameResumeButton() override;
  void GameOver() override;

  void loadBackGround();
  void removeHomeAntAfterCrossBaselline(engine::GameObject& ant) override;

  engine::Routine GameTime() override;

 private:
  void InitializesGameVariables();
  void UpdateHealth();
  float FoodLine() const override;

  Rules rules_;
};
