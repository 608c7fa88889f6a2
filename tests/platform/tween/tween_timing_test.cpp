// Frame-by-frame tests of when tweens start, how far they get each frame, and when they complete.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/tween/tween_fixture.h"

namespace tween {
namespace {

using TimingTest = TweenTest;

struct Timing {
  float duration;
  float delay;
  int start_frame;
  int complete_frame;
};

TEST_F(TimingTest, StartsAndCompletesOnTheExpectedFrame) {
  const Timing rows[] = {
      {0.0f, 0.0f, 1, 1},   // a zero duration completes at its first advance
      {1.0f, 0.0f, 1, 60},  // 60 steps of 1/60 s, not 61
      {0.5f, 0.0f, 1, 30},  //
      {1.0f / 3.0f, 0.0f, 1, 20},
      {2.5f, 0.0f, 1, 150},   //
      {10.0f, 0.0f, 1, 600},  // no drift over a long tween
      {1.0f, 0.5f, 30, 90},   // the delay runs first
      {0.0f, 0.5f, 30, 30},   //
      {0.25f, 1.0f, 60, 75},  //
      // 6.3 steps long: what is left of a frame after the delay counts towards the tween, and
      // only that much.
      {0.105f, 0.0f, 1, 7},
      {0.105f, 0.01f, 1, 7},   // 0.4 of a step carried
      {0.105f, 0.015f, 1, 8},  // 0.1 of a step carried
      {0.105f, 0.025f, 2, 8},  // 0.5 of a step carried, on the second frame
  };
  const int count = int(std::size(rows));
  std::vector<int> started(count, 0), completed(count, 0), starts(count, 0), completions(count, 0);
  std::vector<engine::Transform*> nodes;
  for (int i = 0; i < count; ++i) {
    nodes.push_back(&Node());
    tweens()
        .MoveX(*nodes.back(), 100.0f, rows[i].duration)
        .SetDelay(rows[i].delay)
        .OnStart([&, i] {
          started[i] = frame();
          ++starts[i];
        })
        .OnComplete([&, i] {
          completed[i] = frame();
          ++completions[i];
        });
  }
  std::vector<float> before_complete(count, 0.0f);
  while (frame() < 700) {
    for (int i = 0; i < count; ++i) {
      if (frame() == rows[i].complete_frame - 1)
        before_complete[i] = nodes[i]->position().x;
    }
    Step();
    for (int i = 0; i < count; ++i) {
      if (frame() == rows[i].complete_frame) {
        EXPECT_EQ(nodes[i]->position().x, 100.0f) << "row " << i << " ends on the exact value";
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(testing::Message()
                 << "duration " << rows[i].duration << " delay " << rows[i].delay);
    EXPECT_EQ(started[i], rows[i].start_frame);
    EXPECT_EQ(completed[i], rows[i].complete_frame);
    EXPECT_EQ(starts[i], 1);
    EXPECT_EQ(completions[i], 1);
    if (rows[i].duration > 0.0f) {
      EXPECT_LT(before_complete[i], 100.0f);
    }
  }
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

struct StepRate {
  double step;
  float delay;
  float duration;
  int start_frame;
  int complete_frame;
};

// At most steps a float dt is a hair off its exact value, and the sums land a little short of
// round delays and durations; the tween still starts and completes on the frame where the
// exact sum would reach them.
TEST(StepRateTest, FrameOfStartAndCompletionHoldsAtOtherStepRates) {
  const StepRate rows[] = {
      {1.0 / 50.0, 0.0f, 1.0f, 1, 50},    // 0.02 is stored a little low
      {1.0 / 30.0, 0.0f, 1.0f, 1, 30},    //
      {1.0 / 144.0, 0.0f, 1.0f, 1, 144},  //
      {0.1, 0.0f, 0.3f, 1, 3},            // 0.3 is stored higher than three 0.1 steps
      {0.1, 0.3f, 0.2f, 3, 5},            // and so is a 0.3 s delay
  };
  for (const StepRate& row : rows) {
    SCOPED_TRACE(testing::Message() << "step " << row.step << " delay " << row.delay);
    engine::testing::HarnessOptions options;
    options.fixedStep = row.step;
    engine::testing::Harness h(options);
    engine::Transform& node = h.CreateObject("node").transform();
    h.Start();
    int frame = 0;
    int started = 0;
    int completed = 0;
    h.tweens()
        .MoveX(node, 1.0f, row.duration)
        .SetDelay(row.delay)
        .OnStart([&] { started = frame; })
        .OnComplete([&] { completed = frame; });
    while (frame < row.complete_frame + 5) {
      ++frame;
      h.Step();
    }
    EXPECT_EQ(started, row.start_frame);
    EXPECT_EQ(completed, row.complete_frame);
  }
}

struct Progress {
  int frame;
  float linear;    // 0 to 60 over one second, linear
  float out_quad;  // the same with the default ease
};

// The first advance already moves the value by one step's worth.
TEST_F(TimingTest, EachAdvanceMovesOneStepAlongTheCurve) {
  engine::Transform& linear = Node();
  engine::Transform& eased = Node();
  tweens().MoveX(linear, 60.0f, 1.0f).SetEase(Ease::kLinear);
  tweens().MoveX(eased, 60.0f, 1.0f);
  const Progress rows[] = {
      {1, 1.0f, 60.0f * (1.0f - (59.0f / 60) * (59.0f / 60))},
      {15, 15.0f, 60.0f * (1.0f - 0.75f * 0.75f)},
      {30, 30.0f, 45.0f},
      {59, 59.0f, 60.0f * (1.0f - (1.0f / 60) * (1.0f / 60))},
      {60, 60.0f, 60.0f},
  };
  for (const Progress& row : rows) {
    StepTo(row.frame);
    EXPECT_NEAR(linear.position().x, row.linear, 1e-3f) << "frame " << row.frame;
    EXPECT_NEAR(eased.position().x, row.out_quad, 1e-3f) << "frame " << row.frame;
  }
}

TEST_F(TimingTest, StartValueIsReadWhenTheDelayEndsAndTheEndValueWhenMade) {
  engine::Transform& node = Node({0.0f, 0.0f});
  engine::Vec3 seen_at_start;
  tweens().Move(node, {100.0f, 100.0f}, 0.5f).SetDelay(0.5f).SetEase(Ease::kLinear).OnStart([&] {
    seen_at_start = node.position();
  });
  StepTo(10);
  EXPECT_EQ(node.position(), engine::Vec3(0.0f, 0.0f)) << "nothing is written during the delay";
  node.SetPosition({50.0f, -50.0f});
  StepTo(30);
  EXPECT_EQ(seen_at_start, engine::Vec3(50.0f, -50.0f));
  StepTo(45);
  EXPECT_NEAR(node.position().x, 75.0f, 1e-3f);
  EXPECT_NEAR(node.position().y, 25.0f, 1e-3f);
  StepTo(60);
  EXPECT_EQ(node.position(), engine::Vec3(100.0f, 100.0f));
}

struct PauseWindow {
  int pause_after;   // 0: never paused
  int resume_after;  //
  int start_frame;
  int complete_frame;
};

// A 1 s tween with a 0.5 s delay: every paused frame pushes the rest of it back by one frame.
TEST_F(TimingTest, PausedFramesCountNeitherDelayNorTime) {
  const PauseWindow rows[] = {
      {0, 0, 30, 90},     {10, 110, 130, 190},  // paused in the delay
      {29, 31, 32, 92},                         // paused on the last delay frame
      {60, 70, 30, 100},                        // paused while running
      {89, 200, 30, 201},                       // paused one frame before the end
  };
  const int count = int(std::size(rows));
  std::vector<Tween> handles;
  std::vector<engine::Transform*> nodes;
  std::vector<int> started(count, 0), completed(count, 0);
  for (int i = 0; i < count; ++i) {
    nodes.push_back(&Node());
    handles.push_back(tweens()
                          .MoveX(*nodes.back(), 100.0f, 1.0f)
                          .SetDelay(0.5f)
                          .OnStart([&, i] { started[i] = frame(); })
                          .OnComplete([&, i] { completed[i] = frame(); }));
  }
  std::vector<float> at_pause(count, 0.0f);
  while (frame() < 250) {
    Step();
    for (int i = 0; i < count; ++i) {
      if (frame() == rows[i].pause_after) {
        handles[i].Pause();
        EXPECT_TRUE(handles[i].IsActive());
        EXPECT_FALSE(handles[i].IsPlaying());
        at_pause[i] = nodes[i]->position().x;
      }
      if (frame() == rows[i].resume_after) {
        EXPECT_EQ(nodes[i]->position().x, at_pause[i]) << "row " << i << " moved while paused";
        handles[i].Play();
        EXPECT_TRUE(handles[i].IsPlaying());
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(started[i], rows[i].start_frame) << "row " << i;
    EXPECT_EQ(completed[i], rows[i].complete_frame) << "row " << i;
  }
}

// Pausing from on-start holds the tween at its start value, and the frame does not count; a new
// delay set once the tween has started is ignored.
TEST_F(TimingTest, OnStartCanPauseItsTweenButNotDelayIt) {
  engine::Transform& node = Node();
  Tween t;
  int completed = 0;
  t = tweens()
          .MoveX(node, 60.0f, 1.0f)
          .SetEase(Ease::kLinear)
          .OnStart([&] {
            t.Pause();
            t.SetDelay(10.0f);
          })
          .OnComplete([&] { completed = frame(); });
  StepTo(10);
  EXPECT_EQ(node.position().x, 0.0f);
  t.Play();
  StepTo(40);
  EXPECT_NEAR(node.position().x, 30.0f, 1e-3f);
  StepTo(80);
  EXPECT_EQ(completed, 70);
}

// A tween is first advanced at the tween step after it is made: a frame hook runs before that
// step, a tween callback runs inside it.
TEST_F(TimingTest, TweensMadeDuringAFrameRunFromTheNextTweenStep) {
  engine::Transform& node = Node();
  std::vector<int> completed_in_hook_frame;
  std::vector<int> completed_from_callback;
  FrameHook& hook = node.gameObject().AddComponent<FrameHook>();
  hook.run = [&] {
    if (frame() != 3)
      return;
    tweens().MoveX(node, 10.0f, 0.0f).OnComplete([&] {
      completed_in_hook_frame.push_back(frame());
      tweens().MoveY(node, 20.0f, 0.0f).OnComplete([&] {
        completed_from_callback.push_back(frame());
      });
    });
  };
  StepTo(3);
  EXPECT_EQ(completed_in_hook_frame, std::vector<int>{3});
  EXPECT_TRUE(completed_from_callback.empty());
  EXPECT_EQ(node.position().y, 0.0f) << "the tween made in the callback ran in the same Advance";
  StepTo(5);
  EXPECT_EQ(completed_from_callback, std::vector<int>{4});
  EXPECT_EQ(node.position(), engine::Vec3(10.0f, 20.0f));
}

}  // namespace
}  // namespace tween
