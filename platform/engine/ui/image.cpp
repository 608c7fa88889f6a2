// Image sizing.
#include "platform/engine/ui/image.h"

#include "platform/engine/core/game_object.h"

namespace engine {

// Uses the sprite's size in canvas units, not its pixel dimensions.
void Image::SetNativeSize() {
  if (sprite)
    transform().SetSize(sprite->nativeSize);
}

}  // namespace engine
