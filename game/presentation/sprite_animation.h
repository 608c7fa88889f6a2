// One named, timed, optionally looping list of frame names.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Korvel {

struct SpriteAnimation {
  std::string name;
  // Each frame lasts 0.042 / speed seconds.
  float speed = 1.0f;
  bool loop = false;
  // Shared with whoever made the record, not copied.
  std::shared_ptr<std::vector<std::string>> frames;

  SpriteAnimation() = default;
  SpriteAnimation(std::string _name, float _speed, bool _loop,
                  std::shared_ptr<std::vector<std::string>> _frames)
      : name(std::move(_name)), speed(_speed), loop(_loop), frames(std::move(_frames)) {}

  std::size_t frameTotal() const { return frames ? frames->size() : 0; }
};

}  // namespace Korvel
