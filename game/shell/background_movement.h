// Scrolls the timed mode's background endlessly with two stacked copies of one picture.
#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object_ref.h"

class BackgroundMovement : public engine::Component {
 public:
  // Upward speed in canvas units per second.
  float speed = 2000.0f;
  // Set by the scene: the canvas rect, which the copies cover at the picture's own shape, and
  // the two copies, each carrying an image and stretched over the canvas.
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
  // The length of one copy: the canvas height, or more on a screen wider than 9 : 16.
  float CopyHeight() const;
};
