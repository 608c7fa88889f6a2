// The root of the user interface: it scales canvas units to screen pixels so that a layout
// made for the reference resolution fits any screen.
#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

class Screen;

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  // 0 scales with the screen width, 1 with its height, in between a blend of the two.
  float matchWidthOrHeight = 0.0f;
  // Scales by the smaller of the width and height ratios instead, so the whole reference rect
  // is always on screen: the canvas is then at least the reference in both directions.
  bool expand = false;

  float scaleFactor() const { return scale_factor_; }
  // Sizes and places the canvas object to cover `screen`. The engine calls it whenever the
  // screen changes.
  void Fit(const Screen& screen);

  void OnCreated() override;

 private:
  float scale_factor_ = 1.0f;
};

}  // namespace engine
