// Sprite lookup.
#include "game/presentation/sprite_manager.h"

#include "platform/engine/core/scene_instance.h"

// Finds the scene's sprite keeper and answers lookups by name from its atlas or its loose list,
// with null for an absent atlas.
SpriteManager* SpriteManager::Instance() {
  return engine::SceneInstance<SpriteManager>::Get();
}

engine::SpriteRef SpriteManager::GetSprite(std::string_view name, bool isAnt) const {
  if (isAnt)
    return antAtlas ? antAtlas->Get(name) : nullptr;
  for (const engine::SpriteRef& sprite : spritesList) {
    // The list may hold empty references, so each is tested before its name is read.
    if (sprite && sprite->name == name)
      return sprite;
  }
  return nullptr;
}
