// The frame cap's deadlines on given clock readings: an early frame sleeps to its deadline, a
// late one starts a new row instead of hurrying, time away is forgotten, and the longest frame
// leaves out the first.
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePacerTest, SleepsToEachDeadlineAndNeverCatchesUp) {
  app::FramePacer pacer;
  pacer.BeginFrame(10.0);
  EXPECT_NEAR(pacer.SleepAfter(10.004, 50), 0.020, 1e-9);  // the row starts at the first end
  pacer.BeginFrame(10.024);
  EXPECT_NEAR(pacer.SleepAfter(10.030, 50), 0.014, 1e-9);  // deadline 10.044
  pacer.BeginFrame(10.044);
  EXPECT_EQ(pacer.SleepAfter(10.200, 50), 0.0) << "late: no sleep";
  pacer.BeginFrame(10.200);
  EXPECT_NEAR(pacer.SleepAfter(10.205, 50), 0.015, 1e-9) << "a new row from the late frame";
}

TEST(FramePacerTest, TheLongestFrameLeavesOutTheFirstAndTheTimeAway) {
  app::FramePacer pacer;
  EXPECT_EQ(pacer.BeginFrame(1.0), 0.0);
  EXPECT_NEAR(pacer.BeginFrame(1.9), 0.9, 1e-9);  // the first frame waited for its art
  pacer.BeginFrame(1.92);
  pacer.BeginFrame(1.95);
  pacer.Restart(30.0);  // the window was away
  EXPECT_NEAR(pacer.BeginFrame(30.016), 0.016, 1e-9);
  EXPECT_NEAR(pacer.longestFrame(), 0.03, 1e-9);
  EXPECT_EQ(pacer.frames(), 5);
}

}  // namespace
