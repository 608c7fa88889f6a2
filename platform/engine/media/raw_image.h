// Shows a whole texture stretched over its rect; without a texture it draws nothing.
#pragma once

#include "platform/engine/media/texture.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  TextureRef texture;
};

}  // namespace engine
