// Feeds an input script into the engine's input, frame by frame.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "platform/engine/math.h"

namespace engine {
class Engine;
}

namespace app {

// Events are due at the first frame whose clock is at least their time.
constexpr double kDueTolerance = 1e-6;

class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

  // Queues what is due by `frame_time`; adds the screenshots to take after this frame and sets
  // `quit` when the script asks to quit.
  void Feed(engine::Engine& engine, double frame_time, std::vector<std::string>& screenshots,
            bool& quit);
  bool finished() const { return next_ >= events_.size(); }

 private:
  // A press now and its release at the next frame.
  void Tap(engine::Engine& engine, engine::Vec2 at);
  // A tap at the first active object of that name.
  void Click(engine::Engine& engine, const ScriptEvent& e);

  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  std::vector<engine::Vec2> releases_;
};

}  // namespace app
