// The scene-wide keeper of the ant atlas (ants, clock frames, death pictures) and of the loose
// sprites (backgrounds, confetti, life bar, food, menu art).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/media/sprite.h"
#include "platform/engine/media/sprite_atlas.h"

class SpriteManager : public engine::Component {
 public:
  static SpriteManager* Instance();

  std::shared_ptr<const engine::SpriteAtlas> antAtlas;

  // With isAnt, the sprite of that name in the ant atlas; otherwise the first loose sprite of
  // that name. None when the store has no such sprite.
  engine::SpriteRef GetSprite(std::string_view name, bool isAnt) const;
  void SetSprites(std::vector<engine::SpriteRef> sprites) { spritesList = std::move(sprites); }
  const std::vector<engine::SpriteRef>& sprites() const { return spritesList; }

 private:
  std::vector<engine::SpriteRef> spritesList;
};
