// The confetti burst of a new best score: waves of falling pieces that end in self-destruction.
// With calm motion on, the burst is short and gentle instead: a few dozen pieces in one second
// of waves, drifting down slowly without tumbling. Pieces draw from the engine's decoration
// generator, so the size of a burst never changes play.
#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/routine.h"

class Confetti : public engine::Component {
 public:
  // How long waves are thrown, in seconds.
  float lifeTime = 5.0f;
  // Pieces in the first wave; each later wave shrinks in step with the time left.
  int confettiNumber = 500;

  // The calm burst: one second of waves, 12 pieces in the first.
  static constexpr float kCalmLifeTime = 1.0f;
  static constexpr int kCalmConfettiNumber = 12;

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
  bool calm = false;
};
