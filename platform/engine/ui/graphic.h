// The base of everything drawn on the canvas: a colour and the pointer-target switch.
#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color;
  // Whether presses can land on this graphic.
  bool raycastTarget = true;

  // Colour alpha times the alpha of every fade group on this object and its ancestors.
  float EffectiveAlpha() const;
  // Whether `screen_point` falls inside this graphic's rect, following its rotation and scale.
  bool ContainsScreenPoint(Vec2 screen_point) const;
};

}  // namespace engine
