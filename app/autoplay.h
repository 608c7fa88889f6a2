// Plays like a child would: finds the live ants and bonus clocks through the scene, taps them
// after a reaction delay with an aim error that both grow as the skill falls, and presses
// through the menus into a game and round again. It only makes the input events a person makes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/core/random.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class Autoplay {
 public:
  // skill from 0 (slow and clumsy) to 1 (quick and sure).
  Autoplay(float skill, std::uint64_t seed);

  // Called before each frame: queues this frame's presses and releases into the engine's input.
  void BeforeFrame(engine::Engine& engine);

 private:
  struct Target {
    const void* id;
    engine::Vec2 position;
    bool ant;  // else a bonus clock
  };
  std::vector<Target> FindTargets(engine::Engine& engine) const;
  std::optional<engine::Vec2> MenuButton(engine::Engine& engine);
  void Press(engine::Engine& engine, engine::Vec2 at);

  float skill_;
  engine::Random random_;
  double next_action_ = 0.5;
  bool release_pending_ = false;
  engine::Vec2 pressed_at_;
  std::vector<Target> last_targets_;
};

}  // namespace app
