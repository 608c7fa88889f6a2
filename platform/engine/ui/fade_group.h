// Fades, disables or hides from presses a whole subtree at once.
#pragma once

#include "platform/engine/core/component.h"

namespace engine {

class FadeGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  // When off, no graphic in the subtree can be hit by a press.
  bool blocksInput = true;
};

}  // namespace engine
