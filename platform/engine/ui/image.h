// An image showing a sprite, optionally filled vertically or horizontally from the bottom/left.
#pragma once

#include "platform/engine/media/sprite.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

enum class ImageType { kSimple, kFilled };
enum class FillMethod { kVertical, kHorizontal };

class Image : public Graphic {
 public:
  SpriteRef sprite;
  ImageType type = ImageType::kSimple;
  FillMethod fillMethod = FillMethod::kVertical;
  float fillAmount = 1.0f;
  // Covers the rect at the sprite's own aspect, cutting off what overhangs on two sides,
  // instead of stretching the sprite to the rect.
  bool cover = false;

  // The rect takes the sprite's native size; without a sprite nothing changes.
  void SetNativeSize();
};

}  // namespace engine
