// Gives the image of its object one sprite from an atlas when it is created; for still pictures.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/media/sprite_atlas.h"

namespace Korvel {

class SpriteAtlasReader : public engine::Component {
 public:
  std::shared_ptr<const engine::SpriteAtlas> spriteAtlas;
  std::string spriteName;

  void OnCreated() override { ReadSprite(); }
  void ReadSprite();
};

}  // namespace Korvel
