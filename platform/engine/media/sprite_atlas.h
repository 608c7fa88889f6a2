// A store of sprites looked up by exact name.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/media/sprite.h"

namespace engine {

class SpriteAtlas {
 public:
  // A second sprite of the same name replaces the first.
  void Add(SpriteRef sprite) {
    if (sprite)
      sprites_[sprite->name] = std::move(sprite);
  }
  // None when the atlas has no sprite of that name.
  SpriteRef Get(std::string_view name) const {
    auto it = sprites_.find(name);
    return it != sprites_.end() ? it->second : nullptr;
  }
  std::size_t size() const { return sprites_.size(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites_)
      names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, SpriteRef, std::less<>> sprites_;
};

}  // namespace engine
