// The art and sounds a scene is built with, loaded by the program before the scene exists.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/media/audio_clip.h"
#include "platform/engine/media/sprite.h"
#include "platform/engine/media/sprite_atlas.h"

struct SceneAssets {
  std::shared_ptr<const engine::SpriteAtlas> antAtlas = std::make_shared<engine::SpriteAtlas>();
  std::vector<engine::SpriteRef> looseSprites;
  // One clip per named sound; the clip's name is the sound's name.
  std::vector<engine::AudioClipRef> clips;

  // The loose picture of that name, or null when the art set has none.
  engine::SpriteRef Loose(std::string_view name) const {
    for (const engine::SpriteRef& s : looseSprites) {
      if (s && s->name == name)
        return s;
    }
    return nullptr;
  }
};
