// Clock stepping.
#include "platform/engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::Advance(double measured_seconds) {
  if (fixed_step_ > 0.0) {
    delta_ = fixed_step_;
    // Counting ticks keeps a long fixed-step run free of accumulated rounding.
    ++frame_count_;
    time_ = static_cast<double>(frame_count_) * fixed_step_;
    return;
  }
  if (!std::isfinite(measured_seconds) || measured_seconds < 0.0)
    measured_seconds = 0.0;
  delta_ = std::min(measured_seconds, kMaxDeltaTime);
  time_ += delta_;
  ++frame_count_;
}

}  // namespace engine
