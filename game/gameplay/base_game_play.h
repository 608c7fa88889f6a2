// What the three game modes share: the countdown, taps on ants and their points, the combo
// counters, the floating messages, the high-score celebration, freezing the field on pause,
// the end-of-game picture and closing sequence, and the pause panel's buttons. The modes
// supply the rules by overriding the virtual operations and running their own routines.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ants/ant_field.h"
#include "game/ants/base_ants.h"
#include "game/shell/base_panel.h"
#include "game/shell/enums.h"
#include "platform/engine/core/routine.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/ui/text_label.h"

class BaseGamePlay : public Korvel::BasePanel {
 public:
  // The names of the play routines, started and stopped by name.
  static constexpr std::string_view kGameUpdate = "GameUpdate";
  static constexpr std::string_view kGameTime = "GameTime";
  static constexpr std::string_view kGenerateBossAntsState = "GenerateBossAntsState";
  static constexpr std::string_view kTakeScreenShot = "TakeScreenShot";
  static constexpr std::string_view kShowGameOverPanel = "ShowGameOverPanel";

  // One speed phase of spawning: while the mode's clock `gameTime` is above `clockAbove`, an ant
  // comes every `interval` seconds and each one adds `speedStep` speed factors to the ants'
  // speed.
  struct SpawnPhase {
    float clockAbove;
    double interval;
    float speedStep;
  };
  // A mode's spawning: its phases in order (the first whose threshold the clock passes
  // applies, the last one otherwise), the kinds it makes, and the giant ant's interval.
  struct SpawnRules {
    std::array<SpawnPhase, 3> phases;
    AntMode antMode;
    AntMode giantMode;
    int bossIntervalBase;  // seconds to a giant ant: this plus 0 to 9
  };

  explicit BaseGamePlay(const SpawnRules& spawning) : spawning_(spawning) {}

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
  // Play again after a pause's countdown: the mode's own things, the ants and the routines.
  void GameResume();
  virtual void OnClick_GamePauseButton() {}
  virtual void OnClick_GameResumeButton() {}
  virtual void GameOver() {}
  virtual int GetHighScore() { return 0; }
  virtual void SetHighScore(int) {}
  virtual void HighScorePartyPopUp();
  // New points on the score label; 0 settles it at the total (the end of a count-up).
  virtual void UpdateData(float pointsToIncrease) { UpdateScoreLabel(pointsToIncrease); }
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

  // Where a mode's ants end their walk: crossing the base line (the food modes' food) or the
  // bottom edge. Both forget the ant; the food modes also lose food.
  virtual void removeHomeAntAfterCrossBaselline(engine::GameObject& ant) { ForgetAnt(ant); }
  void KilledByTap(engine::GameObject& ant) { ForgetAnt(ant); }

  // The spawning routine, one step per spawn interval: a random ant, or the giant ant when its
  // time has come.
  engine::Routine GameUpdate(double callingTime);
  // The mode's clock, one tick a second; it also awards the combos.
  virtual engine::Routine GameTime() = 0;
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
  // Clears the messages and confetti left from the last game; the modes call it when a game
  // starts.
  void ClearMessages();
  // Values every mode starts a game with: speed, shown data, best score and no ants.
  void ResetRound();
  void ClearCountdown();
  // The combo rules of one clock tick: two ticks for small ants, one for all.
  void EvaluateCombos();
  // The height of the food line ants stop at, in canvas units; 0 is the bottom edge.
  virtual float FoodLine() const { return 0.0f; }
  // The mode's own part of a resume (the timed mode's bonus clock).
  virtual void ResumeExtras() {}
  // The three play routines, from their first step.
  void StartPlayRoutines();
  // The score label's part of UpdateData: a count-up of new points, or the total at once.
  void UpdateScoreLabel(float pointsToIncrease);
  // Seconds until the next giant ant.
  int NextBossInterval();
  // One step of the four-step count-up of the score label; it ends with UpdateData(0).
  void ScoreUpdateDataWithAnimation(int incrementCount, int perIncrementPoints);
  // Whether this frame's input asks to pause or resume: the back key, or the window going away
  // from a running or counting-down game (which only ever pauses).
  bool PauseAsked();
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
  void SpawnGiantAnt();
  AntField Field();
  void removeCurrentBigText();
  // What asked for the next pause, for the event log: the button, the back key or the window.
  std::string pausedBy = "button";
  void StyleMessage(engine::GameObject& message, engine::TextLabel& label, MessageType type);

  SpawnRules spawning_;
};
