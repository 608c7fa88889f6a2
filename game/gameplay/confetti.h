// The confetti burst of a new best score: waves of falling pieces that end in self-destruction.
#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/routine.h"

class Confetti : public engine::Component {
 public:
  // How long waves are thrown, in seconds.
  float lifeTime = 5.0f;
  // Pieces in the first wave; each later wave shrinks in step with the time left.
  int confettiNumber = 500;

  void OnFirstFrame() override;
  void StartAnimation();
  // One piece, thrown in from just above the top edge of the screen.
  void CreateConfetti();

 private:
  engine::Routine animationUptade();
  engine::Routine checkActiveUpdate();

  float currentTime = 0.0f;
  int piecesMade = 0;
  float perCallTime = 0.2f;
  bool isActive = true;
};
