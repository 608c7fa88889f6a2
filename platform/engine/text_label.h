// A line or block of text drawn in the game's font inside its rect.
#pragma once

#include <string>

#include "platform/engine/graphic.h"

namespace engine {

enum class TextAlignment {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

class TextLabel : public Graphic {
 public:
  // Labels mostly sit over things that should take the press, so they are no target by default.
  TextLabel() { raycastTarget = false; }

  std::string text;
  int fontSize = 40;
  TextAlignment alignment = TextAlignment::kMiddleCenter;
};

}  // namespace engine
