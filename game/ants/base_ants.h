// The component that makes a scene object an ant: its statistics and looks, the run animation,
// the hit test and taps, the death picture and fade, the food-line watch, pause and resume, and
// the two callbacks that tell its owner how its life ended. The walking patterns are in
// ant_movement.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/simple_sprite_animator.h"
#include "game/shell/ant_tap_summary.h"
#include "game/shell/enums.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/math.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/image.h"

class BaseAnts : public engine::Component {
 public:
  // Called with the ant's object when its life ends.
  using AntCallback = std::function<void(engine::GameObject&)>;

  float scaleFactor = 1.0f;
  AntState currentAntState = AntState::kAntWalking;
  Korvel::SimpleSpriteAnimator* animator = nullptr;
  float imageWidth = 0.0f;
  float imageHeight = 0.0f;
  std::string deathAnimName;
  std::shared_ptr<std::vector<std::string>> runAnimationSeq =
      std::make_shared<std::vector<std::string>>();
  AntCallback removeAfterBaseLine;
  AntCallback killedByTap;
  AntState currentStateOfAnt = AntState::kAntIdle;
  AntAction currentAction = AntAction::destinationBase;
  engine::Vec2 destination;

  // Making an ant.
  // A new object without a parent, carrying an image (no pointer target), a fade group and an
  // animator.
  static engine::GameObject& CreateBasicAnt();
  // A random ordinary kind (1 red, 2 black, 3 orange, 4 purple, 5 red-and-black) or, with big
  // ants included, 6 the big ant.
  static engine::GameObject& GenerateRandomAnt(bool isBigAntIncluded, AntMode antMode);
  void InitiWithImage(const std::string& name);
  void SetNativeSize();
  void SetObserver(AntCallback removeAfterBaseline, AntCallback killedByWeapon);
  // Height of the food line in canvas units; 0 switches the watch off.
  void UpgradeBaseLine(float height);
  void PlayRunAnimation();
  void StopAnimation();
  void PauseAnimation();
  void ResumeAnimation();
  void resetToState() { currentStateOfAnt = AntState::kAntWalking; }
  void ShowProperties() const;

  // Tapping.
  bool CheckCollision(engine::Vec2 touchPos) const;
  virtual AntTapSummary HandleCollisionEvent(engine::Vec2 touchPos);
  void PlayTappedSound() const;
  void AntKilled();
  virtual std::string GetMessage() const;

  // Ending.
  void OnKilled();
  void AntLifeEnded(AntKilledType killedType);
  void RemoveAnt();
  virtual void ChangeToDeathImage();
  virtual void ChangeToKidAnt() {}
  void PauseAnt();
  void ResumeAnt();

  // Walking (ant_movement.cpp).
  void SetPosAndGenerateMovement();
  void RandomAction();
  engine::Vec2 GeneratePosition();
  void GenerateDestination();
  void destinationBaseAction();
  void triangleMoveAction(bool isActionBack);
  void stateMoveAction();
  void centerAndSplit();
  void togatherAtPointAndSplit(engine::Vec2 center);
  void MenuDestinationBaseAction();

  // Statistics.
  float Lives_() const { return lives_; }
  void Lives_(float v) { lives_ = v; }
  float Health_() const { return _health; }
  void Health_(float v) { _health = v; }
  float Speed_() const { return _speed; }
  void Speed_(float v) { _speed = v; }
  float Damage_() const { return _damage; }
  void Damage_(float v) { _damage = v; }
  virtual int Points_() const { return _points; }
  virtual void Points_(int v) { _points = v; }
  AntType Type_() const { return _type; }
  void Type_(AntType v) { _type = v; }
  int actionPeriod() const { return actionPeriodIndex; }
  // Which pictures the ant wears: "normal", "kids" or "alternative".
  const char* look() const { return look_; }
  float foodLine() const { return foodBaseLine; }

  void OnFrame() override;

 protected:
  // Gives the animator the ant atlas and a looping "run" clip of runAnimationSeq.
  virtual void LoadAnimation();
  engine::Image& image() const;
  engine::FadeGroup& fadeGroup() const;
  // Walking time of this ant now: its speed over the game's speed divisor.
  float BaseWalkTime() const;
  // A 0.01 s turn about the screen normal to `angle`; a non-finite angle keeps the rotation.
  void Turn(float angle);
  // Kills every tween on the ant's own node (its walks and turns).
  void KillMovement();
  void SetLook(const char* look) { look_ = look; }

 private:
  void GenerateMovingSpeed();
  // Places the ant and starts its walk; returns the pattern it walks.
  AntAction StartEntryPattern();
  void ReportEnd(const char* how) const;
  void WalkTo(engine::Vec2 target, float seconds, float delay, float heading,
              std::function<void()> then);

  float lives_ = 0.0f;
  float _health = 0.0f;
  float _speed = 0.0f;
  float _damage = 0.0f;
  int _points = 0;
  AntType _type = AntType::RED_ANTS;
  int actionPeriodIndex = 0;
  float foodBaseLine = 0.0f;
  const char* look_ = "normal";
};
