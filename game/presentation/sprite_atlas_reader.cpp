// Still pictures from an atlas.
#include "game/presentation/sprite_atlas_reader.h"

#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/image.h"

namespace Korvel {

// Sets the object's image by sprite name; without an atlas the sprite is cleared, and without an
// image nothing happens.
void SpriteAtlasReader::ReadSprite() {
  if (engine::Image* image = gameObject().GetComponent<engine::Image>()) {
    image->sprite = spriteAtlas ? spriteAtlas->Get(spriteName) : nullptr;
  }
}

}  // namespace Korvel
