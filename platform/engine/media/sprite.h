// A named picture with its native size in canvas units, cut from a texture.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/core/math.h"
#include "platform/engine/media/texture.h"

namespace engine {

struct Sprite {
  std::string name;
  Vec2 nativeSize;  // canvas units on the 1080-wide reference
  std::shared_ptr<const Texture> texture;
  // The sprite's pixels within the texture (all of it when width is 0).
  int x = 0, y = 0, width = 0, height = 0;
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
