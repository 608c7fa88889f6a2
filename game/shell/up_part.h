// Sizes and places the top bar of a game (two score halves and the pause button) to the canvas.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/image.h"
#include "platform/engine/object_ref.h"

class UpPart : public engine::Component {
 public:
  // Set by the scene. The left half's sprite sets the proportions of both halves.
  engine::Ref<engine::Image> scoreLeft;
  engine::Ref<engine::Image> buttonPause;
  engine::Ref<engine::Image> scoreRight;

  void OnFirstFrame() override;
  void InitializeSize();
};
