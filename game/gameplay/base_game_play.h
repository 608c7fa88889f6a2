// What the three game modes share: the countdown, taps on ants and their points, the combo
// counters, the floating messages, the high-score celebration, freezing the field on pause,
// the end-of-game picture and closing sequence, and the pause panel's buttons. The modes
// supply the rules by overriding the virtual operations and running their own routines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/ants/base_ants.h"
#include "game/shell/base_panel.h"
#include "game/shell/enums.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/text_label.h"

class BaseGamePlay : public Korvel::BasePanel {
 public:
  engine::Ref<engine::GameObject> AllMessageHolder;
  bool isGameStarted = false;
  double gameUpdateTime = 0.0;
  engine::Ref<engine::TextLabel> textScore;
  engine::Ref<engine::GameObject> PausePanel;
  engine::Ref<engine::GameObject> AllAntHolder;
  // A floating message: a text label with a fade group.
  engine::Scene::ObjectTemplate textMessagePrefab;
  // The countdown label; it carries a fade group.
  engine::Ref<engine::TextLabel> startTimeCounter;
  CurrentStateOfGame currentStateOfGame = CurrentStateOfGame::kCountDowning;
  int highScore = 0;
  bool isHighScoredAnimationShowed = false;
  std::vector<engine::Ref<engine::GameObject>> allAnts;
  engine::Ref<engine::TextLabel> currentBigText;
  engine::Ref<engine::GameObject> confettiHolder;
  engine::Scene::ObjectTemplate confettIPrefab;
  float gameTime = 0.0f;
  int bossInterval = 0;
  int scoreLesserForTimeBonus = 0;
  int totalNoOfAntsKilledByTapping = 0;
  int totalPoint = 0;
  int totalNoOfPointsCollectedInOneSecByTappingAllAnts = 0;
  int totalNoOfPointsCollectedInTwoSecByTappingSmallAnts = 0;
  int twoSecIndicator = 0;
  // The spawning phase: the next spawn makes a random ant, or the giant ant.
  AntActivitySequence activitySequence = AntActivitySequence::kNormalAntSequenceStarted;

  // Taps on the ants; refused while counting down and after the game has ended.
  void OnPointerPressed(const engine::PointerEvent& event) final;
  void OnFrame() override;
  // The countdown after the fade-in, unless the player paused during the fade.
  void OnCompleteTransition() override;
  void OnDeactivated() override;

  virtual void StartGamePlay() {}
  virtual void GameResume() {}
  virtual void OnClick_GamePauseButton() {}
  virtual void OnClick_GameResumeButton() {}
  virtual void GameOver() {}
  virtual int GetHighScore() { return 0; }
  virtual void SetHighScore(int) {}
  virtual void HighScorePartyPopUp();
  virtual void UpdateData(float) {}
  void OnPointerReleased(const engine::PointerEvent&) override {}
  void OnClick_GameReloadButton();
  void OnClick_MainMenuButton();

  // One step of the countdown 3, 2, 1, "Tap!"; below 0 the game starts or resumes.
  void StartTimeCountDown(int countDown);
  BaseAnts* RandomAntGenerate(BaseAnts::AntCallback removeAfterBaseline,
                              BaseAnts::AntCallback killedByWeapon, AntMode antMode,
                              float baseLineHeight);
  void DisplayMessage(const std::string& message, MessageType msgType, engine::Vec2 pos);
  void killAllAnt();
  void PauseAllAntAction();
  void ResumeAllAntAction();

  // The mode's spawning routine, one step per spawn interval.
  virtual engine::Routine GameUpdate(double callingTime);
  // The giant-ant countdown, one count a second; at 0 spawning pauses for 1.5 s and the next
  // spawn is the giant.
  engine::Routine GenerateBossAntsState(double callTime);

  // Named routines of the closing sequence.
  engine::Routine TakeScreenShot();
  engine::Routine ShowGameOverPanel();

  // The screen centre in whole pixels, where the big messages show.
  static engine::Vec2 ScreenCentre();
  // Changes the score, reporting it to the event log.
  void AddPoints(int points);
  void SetScore(int total);
  // Adds the points of one hit to the tap's sum and to the combo counters.
  void CountHit(BaseAnts& ant, AntType type, int& sum);

 protected:
  // Clears the messages left from the last game; the modes call it when a game starts.
  void ClearMessages();
  // Values every mode starts a game with: speed, shown data, best score and no ants.
  void ResetRound();
  void ClearCountdown();
  // The combo rules of one clock tick: two ticks for small ants, one for all.
  void EvaluateCombos();
  // One step of the four-step count-up of the score label; it ends with UpdateData(0).
  void ScoreUpdateDataWithAnimation(int incrementCount, int perIncrementPoints);
  // The pause button and back key of every mode: pause a running or counting-down game, resume
  // a paused one, ignore it after the end. `freeze_extras` runs first when play pauses (the
  // timed mode's clock and background).
  void TogglePause(const std::function<void()>& freeze_extras = {});
  // The resume button: the full countdown again, then GameResume.
  void ResumeThroughCountdown();
  // The start of the end: result record, best score, the picture and the closing sequence.
  void FinishGame(GameOverType type, const char* mode_name);
  // Removes an ant from the list by identity (the ant may already be gone).
  void ForgetAnt(const engine::GameObject& ant);

 private:
  void removeCurrentBigText();
  void StyleMessage(engine::GameObject& message, engine::TextLabel& label, MessageType type);
};
