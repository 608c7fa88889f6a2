// Holds a windowed run to its frame rate by sleeping, not spinning: each frame has a deadline
// one period after the last one, and a frame done early sleeps until it. Where presenting
// waits for the display (vsync), frames already end at their deadlines and nothing sleeps;
// where it does not (no vsync, a skipped frame, SDL's software renderer), this is the cap. It
// also keeps the longest frame after the first, the figure for stutter.
#pragma once

#include <cstdint>

namespace app {

class FramePacer {
 public:
  // Marks the start of a frame at `now` (seconds); returns the seconds since the last start.
  double BeginFrame(double now);
  // The seconds to sleep after a frame that ended at `now`, at `fps` frames a second.
  double SleepAfter(double now, int fps);
  // Forgets the time that passed while nothing ran (the window was away).
  void Restart(double now);

  double longestFrame() const { return longest_; }
  std::int64_t frames() const { return frames_; }

 private:
  double last_start_ = -1.0;
  double deadline_ = -1.0;
  double longest_ = 0.0;
  std::int64_t frames_ = 0;
};

}  // namespace app
