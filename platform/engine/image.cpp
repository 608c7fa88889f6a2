// Image sizing.
#include "platform/engine/image.h"

#include "platform/engine/game_object.h"

namespace engine {

void Image::SetNativeSize() {
  // Without a sprite the rect keeps its present size.
  if (sprite)
    transform().SetSize(sprite->nativeSize);
}

}  // namespace engine
