// The fixture the tween tests share: a started harness, nodes to animate, and frame stepping
// that reports the frame number, so tables can name the frame where something must happen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/engine/core/component.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/math.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/testing/harness.h"
#include "platform/tween/tween_system.h"

namespace tween {

// Runs a test-supplied function in the frame-hook step, before the tween step.
class FrameHook : public engine::Component {
 public:
  std::function<void()> run;
  void OnFrame() override {
    if (run)
      run();
  }
};

class TweenTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  TweenTest() { h.Start(); }

  TweenSystem& tweens() { return h.tweens(); }

  engine::Transform& Node(engine::Vec3 at = {}, std::string name = "node") {
    engine::GameObject& object = h.CreateObject(std::move(name));
    object.transform().SetPosition(at);
    return object.transform();
  }

  // Steps one frame and returns its number, counting from 1; frame() reads it inside the step.
  int Step() {
    ++frame_;
    h.Step();
    return frame_;
  }
  void StepTo(int frame) {
    while (frame_ < frame)
      Step();
  }
  int frame() const { return frame_; }

  engine::testing::Harness h;

 private:
  int frame_ = 0;
};

}  // namespace tween
