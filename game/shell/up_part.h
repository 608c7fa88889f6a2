// Sizes and places the top bar of a game (two score halves and the pause button) to the canvas.
#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/image.h"

class UpPart : public engine::Component {
 public:
  // Set by the scene. The left half's sprite sets the proportions of both halves.
  engine::Ref<engine::Image> scoreLeft;
  engine::Ref<engine::Image> buttonPause;
  engine::Ref<engine::Image> scoreRight;

  void OnFirstFrame() override;
  void InitializeSize();
};
