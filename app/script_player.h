// Drives a run from an input script, frame by frame, and records the input of a run in the same
// form, so a recording replays exactly.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "platform/engine/core/math.h"
#include "platform/engine/ui/input.h"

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
  void Tap(engine::Engine& engine, engine::Vec2 at);
  void Click(engine::Engine& engine, const ScriptEvent& e);
  static void AnswerGate(engine::Engine& engine, const ScriptEvent& e);
  static void Type(engine::Engine& engine, const ScriptEvent& e);

  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  std::vector<engine::Vec2> releases_;
};

// Writes every input event queued for a frame, in the script form; what is typed into a text
// entry (a name, say) is written as it was typed.
class Recorder {
 public:
  Recorder(std::ofstream out, std::uint64_t seed);
  void Record(double frame_time, const std::vector<engine::InputEvent>& events);

 private:
  std::ofstream out_;
};

}  // namespace app
