// A line or block of text drawn in the game's font inside its rect.
#pragma once

#include <string>

#include "platform/engine/ui/graphic.h"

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

// What a line wider than its rect does: run over, shrink until it fits (height too), or end
// in "…" where it reaches the edge.
enum class TextOverflow { kOverflow, kShrink, kEllipsis };

class TextLabel : public Graphic {
 public:
  // Labels mostly sit over things that should take the press, so they are no target by default.
  TextLabel() { raycastTarget = false; }

  std::string text;
  int fontSize = 40;
  TextAlignment alignment = TextAlignment::kMiddleCenter;
  TextOverflow overflow = TextOverflow::kOverflow;
  // A ring of this colour and width (canvas units) around the letters; 0 draws none.
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0.0f;
};

}  // namespace engine
