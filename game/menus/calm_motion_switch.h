// The calm-motion switch of the settings screen: on, the game draws no shakes and only a small
// gentle confetti burst; play is the same either way.
#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/image.h"

class CalmMotionSwitch : public engine::Component {
 public:
  engine::Ref<engine::Image> ImageOn;
  engine::Ref<engine::Image> ImageOff;

  void OnActivated() override { Show(); }
  void OnClick_Switch();
  // Shows the stored state: exactly one of the two pictures.
  void Show();
};
