// The one clock of the game. In play it follows the measured frame time with dt capped at 1/3 s;
// in tests and replays it steps a fixed dt. Nothing else reads the wall clock.
#pragma once

namespace engine {

class Time {
 public:
  static constexpr double kMaxDeltaTime = 1.0 / 3.0;
  static constexpr double kDefaultFixedStep = 1.0 / 60.0;

  // fixed_step > 0 selects fixed-step mode.
  explicit Time(double fixed_step = 0.0) : fixed_step_(fixed_step) {}

  // Frame step 1: takes the measured duration of the last frame (ignored in fixed-step mode).
  void Advance(double measured_seconds);

  double time() const { return time_; }
  float deltaTime() const { return static_cast<float>(delta_); }
  double deltaTimeExact() const { return delta_; }
  long long frameCount() const { return frame_count_; }
  bool fixedStep() const { return fixed_step_ > 0.0; }
  double fixedStepSeconds() const { return fixed_step_; }
  void SetFixedStep(double seconds) { fixed_step_ = seconds; }

  int targetFrameRate() const { return target_frame_rate_; }
  void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }

 private:
  double fixed_step_;
  double time_ = 0.0;
  double delta_ = 0.0;
  long long frame_count_ = 0;
  int target_frame_rate_ = -1;  // -1: as fast as the display allows
};

}  // namespace engine
