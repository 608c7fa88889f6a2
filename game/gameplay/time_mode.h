// The one-minute mode: the clock, spawning in three speed phases, a giant ant every 30 to 39
// seconds, combos, the counted-up score, bonus clocks that add five seconds, the scrolling
// background, its music and the best score under "TimeModeHighScore".
#pragma once

#include <vector>

#include "game/gameplay/base_game_play.h"
#include "game/shell/background_movement.h"
#include "platform/engine/ui/image.h"

class TimeMode : public BaseGamePlay {
 public:
  static constexpr const char* kHighScoreKey = "TimeModeHighScore";

  TimeMode();

  engine::Ref<engine::GameObject> timeBonus;
  bool isTimeBonusAvailable = false;
  int checkBonusClockPoints = 0;
  int timeBonusStayTime = 4;
  engine::Ref<engine::GameObject> timeScoreImage;
  engine::Ref<engine::GameObject> timeBonusIconHolder;
  engine::Scene::ObjectTemplate timeBonusPrefab;
  engine::Ref<engine::TextLabel> textTimeRemain;
  std::vector<engine::Ref<engine::Image>> backGoundList;
  engine::Ref<BackgroundMovement> bgMovement;

  void OnActivated() override;
  void OnFrame() override;
  void StartGamePlay() override;
  void OnClick_GamePauseButton() override;
  void OnClick_GameResumeButton() override;
  void GameOver() override;
  int GetHighScore() override { return GetHighScoreTimeMode(); }
  void SetHighScore(int Score) override { SetHighScoreTimeMode(Score); }
  void UpdateData(float pointsToIncrease) override;
  void OnPointerReleased(const engine::PointerEvent& event) override;

  static int GetHighScoreTimeMode();
  // Stores and saves at once: a new best must survive a crash.
  static void SetHighScoreTimeMode(int Score);
  void UpdateTime();
  void PauseBackGround();

  engine::Routine GameTime() override;

 private:
  void InitializesGameVariables();
  void createTimeBonusIcon();
  void FlyClockToTimeDisplay(engine::Vec2 from);
  void ClearBonusClocks();
  void ResumeExtras() override;
};
