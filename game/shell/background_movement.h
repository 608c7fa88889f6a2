// Scrolls the timed mode's background endlessly with two stacked copies of one picture.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_ref.h"

class BackgroundMovement : public engine::Component {
 public:
  // Upward speed in canvas units per second.
  float speed = 2000.0f;
  // Set by the scene: the canvas rect, whose height is the length of one copy, and the two
  // copies, each carrying an image.
  engine::Ref<engine::GameObject> canvas;
  engine::Ref<engine::GameObject> background1;
  engine::Ref<engine::GameObject> background2;

  void OnFirstFrame() override;
  // Gives both copies one of the three backgrounds, picked at random.
  void ChangeBG();
  // One frame of scrolling; the timed mode calls it in every frame its game is running.
  void MoveBackground();

 private:
  float CanvasHeight() const;
};
