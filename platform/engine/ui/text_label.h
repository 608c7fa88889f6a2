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

// What text wider than its rect does: run over, shrink until it fits (height too), break into
// lines at spaces and shrink only when that is not enough (each line as wide as the rect at
// most, the lines as tall as it at most), or end in "…" where it reaches the edge (shrunk only
// as far as the rect's height asks). Shrinking stops at `minFontSize`.
enum class TextOverflow { kOverflow, kShrink, kWrap, kEllipsis };

class TextLabel : public Graphic {
 public:
  // Labels mostly sit over things that should take the press, so they are no target by default.
  TextLabel() { raycastTarget = false; }

  std::string text;
  int fontSize = 40;
  TextAlignment alignment = TextAlignment::kMiddleCenter;
  TextOverflow overflow = TextOverflow::kOverflow;
  // The smallest size shrinking may reach: below it a child cannot read the word.
  int minFontSize = kReadableFontSize;
  static constexpr int kReadableFontSize = 30;
  // A ring of this colour and width (canvas units) around the letters; 0 draws none.
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0.0f;
};

}  // namespace engine
