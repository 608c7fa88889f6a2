// Frame deadlines and the longest frame.
#include "app/frame_pacer.h"

#include <algorithm>

namespace app {

double FramePacer::BeginFrame(double now) {
  const double dt = last_start_ < 0 ? 0.0 : now - last_start_;
  // The first frame waits for the art it shows first; the figure is for those after it.
  if (frames_ > 1)
    longest_ = std::max(longest_, dt);
  ++frames_;
  last_start_ = now;
  return dt;
}

double FramePacer::SleepAfter(double now, int fps) {
  const double period = 1.0 / std::max(fps, 1);
  deadline_ = deadline_ < 0 ? now + period : deadline_ + period;
  // A frame that ran late starts a new row of deadlines instead of hurrying to catch up.
  if (deadline_ < now)
    deadline_ = now;
  return deadline_ - now;
}

void FramePacer::Restart(double now) {
  last_start_ = now;
  deadline_ = -1.0;
}

}  // namespace app
