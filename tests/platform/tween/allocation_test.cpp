// Checks that running tweens allocates nothing once the pool has warmed up; the tween test
// program counts every allocation (tests/support/allocation_counter.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "tests/platform/tween/tween_fixture.h"
#include "tests/support/allocation_counter.h"

namespace tween {
namespace {

class AllocationTest : public TweenTest {
 protected:
  static constexpr int kTweens = 240;

  AllocationTest() {
    for (int i = 0; i < kTweens; ++i) {
      engine::GameObject& object = h.CreateObject("ant");
      nodes_.push_back(&object.transform());
      groups_.push_back(&object.AddComponent<engine::FadeGroup>());
      graphics_.push_back(&object.AddComponent<engine::Graphic>());
    }
    tweens().SetCapacity(kTweens, 0);
  }

  // Starts one tween of every kind in turn, each with both callbacks; the on-complete captures
  // as much as the game's panel transitions do (a pointer, an id and a std::function). Some are
  // paused and resumed by target, some killed, and one starts another from its on-complete.
  void StartRound() {
    for (int i = 0; i < kTweens; ++i) {
      Tween t = StartKind(i);
      t.SetEase(Ease::kOutBack).OnStart([this] { ++starts_; }).OnComplete([this, i, then = then_] {
        last_completed_ = i;
        ++completes_;
        then();
      });
      if (i % 10 == 0) {
        t.Pause();
      }
      if (i % 10 == 1) {
        t.Kill();
      }
    }
    for (int i = 0; i < kTweens; i += 10) {
      const int resumed = i % 9 == 5   ? tweens().Play(*groups_[i])
                          : i % 9 == 6 ? tweens().Play(*graphics_[i])
                                       : tweens().Play(*nodes_[i]);
      EXPECT_EQ(resumed, 1) << i;
    }
    tweens().MoveZ(*nodes_[0], 1.0f, 0.0f).OnComplete([this] {
      tweens().MoveZ(*nodes_[0], 2.0f, 0.0f).OnComplete([this] { ++completes_; });
    });
  }

  Tween StartKind(int i) {
    engine::Transform& node = *nodes_[i];
    switch (i % 9) {
      case 0:
        return tweens().Move(node, {10.0f, 20.0f, 0.0f}, 0.5f);
      case 1:
        return tweens().MoveX(node, 30.0f, 0.25f);
      case 2:
        return tweens().LocalMove(node, {5.0f, 5.0f, 0.0f}, 0.5f);
      case 3:
        return tweens().Rotate(node, {0.0f, 0.0f, 270.0f}, 0.5f);
      case 4:
        return tweens().Scale(node, {2.0f, 2.0f, 1.0f}, 0.5f);
      case 5:
        return tweens().Fade(*groups_[i], 0.0f, 0.5f);
      case 6:
        return tweens().ColorTo(*graphics_[i], {0.0f, 0.0f, 0.0f, 1.0f}, 0.5f);
      case 7:
        return tweens().ShakePosition(node, 0.5f, {8.0f, 8.0f, 0.0f}, 30);
      default:
        return tweens().MoveY(node, 40.0f, 0.0f).SetDelay(0.1f);
    }
  }

  void RunRound() {
    for (int frame = 0; frame < 40 && tweens().ActiveCount() > 0; ++frame) {
      tweens().Advance(kStep);
    }
  }

  std::vector<engine::Transform*> nodes_;
  std::vector<engine::FadeGroup*> groups_;
  std::vector<engine::Graphic*> graphics_;
  std::function<void()> then_ = [] {};
  int last_completed_ = -1;
  int starts_ = 0;
  int completes_ = 0;
};

TEST_F(AllocationTest, StartingAndFinishingTweensAllocatesNothingAfterWarmUp) {
  StartRound();
  RunRound();
  ASSERT_EQ(tweens().ActiveCount(), 0u);
  const int warm_completes = completes_;

  const long before = AllocationCount().load();
  for (int round = 0; round < 3; ++round) {
    StartRound();
    RunRound();
  }
  const long allocations = AllocationCount().load() - before;

  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
  EXPECT_EQ(completes_, 4 * warm_completes) << "the rounds did not all run";
}

// Tweens killed between frames leave entries in the run order until the next advance; making
// and killing many without one must not make that order grow.
TEST_F(AllocationTest, KillingAndRestartingBetweenFramesAllocatesNothing) {
  engine::Transform& node = *nodes_[0];
  tweens().Move(node, {1.0f, 1.0f, 0.0f}, 1.0f).Kill();
  const long before = AllocationCount().load();
  for (int i = 0; i < 20 * kTweens; ++i) {
    tweens().Move(node, {1.0f, 1.0f, 0.0f}, 1.0f).OnComplete([this] { ++completes_; }).Kill();
  }
  EXPECT_EQ(AllocationCount().load() - before, 0);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(AllocationTest, OnlyCallablesBiggerThanTheBufferAllocate) {
  struct Big {
    char bytes[Callback::kInlineSize + 1] = {};
    void operator()() {}
  };
  // The size of the game's panel callbacks: a pointer, an id and a std::function.
  std::function<void()> then = [] {};
  long before = AllocationCount().load();
  {
    Callback small([this, n = 1, then = std::move(then)] { completes_ += n; });
    Callback moved = std::move(small);
  }
  EXPECT_EQ(AllocationCount().load() - before, 0);

  before = AllocationCount().load();
  { Callback big(Big{}); }
  EXPECT_EQ(AllocationCount().load() - before, 1);
}

}  // namespace
}  // namespace tween
