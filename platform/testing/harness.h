// Runs the real engine without a window for tests: fixed 1/60 s steps, a seeded generator, a
// fresh data folder, the log captured, and pointer and key events injected between frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/engine.h"
#include "platform/tween/tween_system.h"

namespace engine::testing {

struct HarnessOptions {
  double fixedStep = 1.0 / 60.0;
  std::uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // Empty: a new temporary folder, removed with the harness.
  std::filesystem::path dataFolder;
};

class Harness {
 public:
  explicit Harness(const HarnessOptions& options = {});
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;
  ~Harness();

  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }
  Log& log() { return engine_->log(); }
  tween::TweenSystem& tweens() { return *tweens_; }
  const std::filesystem::path& dataFolder() const { return data_folder_; }

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // A root object carrying the canvas, fitted to the screen.
  GameObject& CreateCanvas(std::string name = "Canvas");

  void Start() { engine_->Start(); }
  void Step(int frames = 1);
  // Steps as many frames as `seconds` takes at the fixed step.
  void StepSeconds(double seconds);
  double now() const { return engine_->time().time(); }

  // Events are delivered at the input step of the next frame.
  void Press(Vec2 position, int pointer = 0) {
    engine_->input().QueuePointerDown(pointer, position);
  }
  void Release(Vec2 position, int pointer = 0) {
    engine_->input().QueuePointerUp(pointer, position);
  }
  // Press, one frame, release, one frame.
  void Tap(Vec2 position, int pointer = 0);
  void PressKey(Key key) { engine_->input().QueueKeyDown(key); }

  // Every event emitted since the harness was made, with its fields as text.
  struct Event {
    std::string name;
    double time;  // the clock when it was emitted
    std::vector<std::pair<std::string, std::string>> fields;
    std::string Field(std::string_view key) const;
  };
  const std::vector<Event>& events() const { return events_; }
  // The events of that name, in order.
  std::vector<Event> EventsNamed(std::string_view name) const;
  void ClearEvents() { events_.clear(); }

  // Captured lines of that level or above, as text.
  std::vector<std::string> LinesAtLeast(LogLevel level) const;

 private:
  std::filesystem::path data_folder_;
  bool owns_folder_ = false;
  double step_;
  std::unique_ptr<Engine> engine_;
  tween::TweenSystem* tweens_ = nullptr;
  std::vector<Event> events_;
};

}  // namespace engine::testing
