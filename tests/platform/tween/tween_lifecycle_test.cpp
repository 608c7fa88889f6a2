// Tests for how tweens end: handles, kills (also from inside callbacks), destroyed targets,
// control by target, and the pool growing past its reservation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/tween/tween_fixture.h"

namespace tween {
namespace {

using LifecycleTest = TweenTest;

TEST_F(LifecycleTest, CurrentIsTheSystemRegisteredWithTheEngine) {
  EXPECT_EQ(&TweenSystem::Current(), &h.tweens());
}

// The zero-duration move ends at the first step and gives up its slot, and the newer tween is made
// only after that, so it can take the same slot. The old handle must then do nothing rather than
// reach the new occupant.
TEST_F(LifecycleTest, OldHandleStaysDeadWhenItsSlotRunsANewerTween) {
  engine::Transform& node = Node();
  Tween old_tween = tweens().MoveX(node, 10.0f, 0.0f);
  EXPECT_TRUE(old_tween.IsActive());
  Step();
  EXPECT_FALSE(old_tween.IsActive());

  bool completed = false;
  Tween newer = tweens().MoveX(node, 50.0f, 1.0f).OnComplete([&] { completed = true; });
  // Every call through the old handle must leave the newer tween alone.
  old_tween.Pause();
  // Each setting here would leave a trace on the newer tween: the delay and the ease would change
  // its position at the halfway check, and the null callback would wipe out the one that sets
  // completed.
  old_tween.SetDelay(5.0f).SetEase(Ease::kLinear).OnComplete(nullptr);
  old_tween.Kill();
  EXPECT_FALSE(old_tween.IsActive());
  EXPECT_FALSE(old_tween.IsPlaying());
  EXPECT_TRUE(newer.IsPlaying());
  // One frame went to the first tween, so frame 31 is 30 of the newer one's 60. The default ease
  // gives 1 - 0.5 * 0.5 = 0.75 there, hence 10 + 40 * 0.75 = 40; a linear ease would give 30 and a
  // pending delay 10.
  StepTo(1 + 30);
  EXPECT_NEAR(node.position().x, 10.0f + 40.0f * 0.75f, 1e-3f) << "ease or delay leaked across";
  StepTo(1 + 60);
  EXPECT_TRUE(completed);
  // A default-made handle refers to no tween and must answer like a dead one.
  EXPECT_FALSE(Tween().IsActive());
}

TEST_F(LifecycleTest, KillStopsWhereItStandsWithoutCompleting) {
  engine::Transform& node = Node();
  bool completed = false;
  Tween t = tweens().MoveX(node, 100.0f, 1.0f).OnComplete([&] { completed = true; });
  StepTo(30);
  const float there = node.position().x;
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tweens().ActiveCount(), 0u);
  // Runs to twice the frame where the tween was due to complete. The exact compare below holds
  // because nothing may write the node after the kill.
  StepTo(120);
  EXPECT_FALSE(completed);
  EXPECT_EQ(node.position().x, there);
}

// Tween a runs before tween b; both last 0.5 s on their own node, so b is due to complete on
// the same frame as a, just after it.
using Action = std::function<void(TweenSystem&, std::vector<Tween>&)>;
struct CallbackCase {
  std::string name;
  Action in_a_start;
  Action in_a_complete;
  Action in_b_start;
  bool a_moved_on_frame_1;
  bool b_moved_on_frame_1;
  // Stands for two checks: the on-complete ran exactly once, and the node stands at exactly 100.
  bool a_completes;
  bool b_completes;
};

TEST_F(LifecycleTest, KillingFromCallbacksIsSafeAndFinal) {
  const auto kill = [](int index) -> Action {
    return [index](TweenSystem&, std::vector<Tween>& t) { t[index].Kill(); };
  };
  const Action kill_all = [](TweenSystem& s, std::vector<Tween>&) { s.KillAll(); };
  const CallbackCase cases[] = {
      {"a kills itself on start", kill(0), nullptr, nullptr, false, true, false, true},
      {"a kills itself on complete", nullptr, kill(0), nullptr, true, true, true, true},
      {"a kills b before b first ran", kill(1), nullptr, nullptr, true, false, true, false},
      {"a kills b on the frame b was due", nullptr, kill(1), nullptr, true, true, true, false},
      {"b kills a, which already ran this frame", nullptr, nullptr, kill(0), true, true, false,
       true},
      {"a kills everything on start", kill_all, nullptr, nullptr, false, false, false, false},
  };
  for (const CallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A row that failed could leave tweens whose callbacks refer to that row's locals, so they are
    // cleared before the next row starts.
    tweens().KillAll();
    engine::Transform& node_a = Node();
    engine::Transform& node_b = Node();
    // The order here is the order in which they run, which the table relies on: a's callbacks fire
    // before b is advanced.
    std::vector<Tween> t = {tweens().MoveX(node_a, 100.0f, 0.5f),
                            tweens().MoveX(node_b, 100.0f, 0.5f)};
    int a_completed = 0;
    int b_completed = 0;
    const auto run = [&](const Action& action) {
      if (action)
        action(tweens(), t);
    };
    t[0].OnStart([&] { run(c.in_a_start); }).OnComplete([&] {
      ++a_completed;
      run(c.in_a_complete);
    });
    t[1].OnStart([&] { run(c.in_b_start); }).OnComplete([&] { ++b_completed; });
    // Advanced directly, so the first frame's writes can be read before anything else runs.
    tweens().Advance(kStep);
    EXPECT_EQ(node_a.position().x > 0.0f, c.a_moved_on_frame_1);
    EXPECT_EQ(node_b.position().x > 0.0f, c.b_moved_on_frame_1);
    // 61 advances in all, though 30 would do, so a late or repeated completion would show in the
    // counters.
    for (int i = 0; i < 60; ++i)
      tweens().Advance(kStep);
    EXPECT_EQ(a_completed, c.a_completes ? 1 : 0);
    EXPECT_EQ(b_completed, c.b_completes ? 1 : 0);
    // Also covers a killing itself on complete: the end value is already written by then, and the
    // kill does not undo it.
    EXPECT_EQ(node_a.position().x == 100.0f, c.a_completes);
    EXPECT_EQ(node_b.position().x == 100.0f, c.b_completes);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
  }
}

TEST_F(LifecycleTest, CallbacksMayStartTweensThatReuseTheirOwnSlot) {
  engine::Transform& node = Node();
  std::vector<int> completions;
  // Each link of the chain starts the next from its on-complete, typically in the slot the
  // finishing tween just gave up.
  std::function<void(int)> link = [&](int n) {
    // A zero duration completes at the tween's first advance, and a tween made in a callback waits
    // for the next one, so the chain moves one link a frame. n is copied because link(n) has
    // returned when the callback runs; link is taken by reference, so it must outlive the steps.
    tweens().MoveX(node, float(n), 0.0f).OnComplete([&, n] {
      completions.push_back(frame());
      if (n < 5)
        link(n + 1);
    });
  };
  link(1);
  StepTo(6);
  EXPECT_EQ(completions, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(node.position().x, 5.0f);
}

// A target to tween, made on a fresh object so the test can destroy it.
struct TargetCase {
  std::string name;
  // Adds the component it needs, if any, to the given object, so the target dies with that object.
  std::function<Tween(TweenSystem&, engine::GameObject&)> start;
};

std::vector<TargetCase> TargetCases() {
  return {
      {"node",
       [](TweenSystem& s, engine::GameObject& o) {
         return s.Move(o.transform(), {10.0f, 10.0f}, 1.0f);
       }},
      {"shake",
       [](TweenSystem& s, engine::GameObject& o) {
         return s.ShakePosition(o.transform(), 1.0f, {5.0f, 5.0f, 0.0f});
       }},
      {"fade group",
       [](TweenSystem& s, engine::GameObject& o) {
         return s.Fade(o.AddComponent<engine::FadeGroup>(), 0.0f, 1.0f);
       }},
      {"graphic",
       [](TweenSystem& s, engine::GameObject& o) {
         return s.ColorTo(o.AddComponent<engine::Graphic>(), {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f);
       }},
  };
}

enum class State { kPlaying, kPaused, kInDelay };

TEST_F(LifecycleTest, DestroyedTargetsEndTheirTweensWithoutCallbacks) {
  for (const TargetCase& target : TargetCases()) {
    // Paused and delayed tweens are not moving anything, yet they must end on the next advance
    // too, or a paused one would hold its place for good.
    for (const State state : {State::kPlaying, State::kPaused, State::kInDelay}) {
      SCOPED_TRACE(target.name + " state " + std::to_string(int(state)));
      engine::GameObject& parent = h.CreateObject("parent");
      engine::GameObject& object = h.CreateObject("child", &parent);
      int callbacks = 0;
      Tween t = target.start(tweens(), object)
                    .SetDelay(state == State::kInDelay ? 1.0f : 0.0f)
                    .OnStart([&] { ++callbacks; })
                    .OnComplete([&] { ++callbacks; });
      if (state == State::kPaused)
        t.Pause();
      // Destroying the parent takes the child, and with it the target, down too.
      h.scene().Destroy(parent);
      // Called directly, so the tween step meets the destroyed target before a full step unlinks
      // it. The tween was never advanced before, so even on-start must stay silent.
      tweens().Advance(kStep);
      EXPECT_FALSE(t.IsActive());
      EXPECT_EQ(callbacks, 0);
      EXPECT_EQ(tweens().ActiveCount(), 0u);
      Step();  // unlinks the objects; ASan reports any later touch
      Step();
    }
  }
}

TEST_F(LifecycleTest, TargetDestroyedByACallbackIsNotWrittenAgain) {
  engine::GameObject& object = h.CreateObject("ant");
  engine::GameObject& other = h.CreateObject("other");
  bool b_completed = false;
  // a's on-start destroys the object that both a and the later b move.
  tweens().MoveX(object.transform(), 100.0f, 1.0f).OnStart([&] { h.scene().Destroy(object); });
  // Zero duration, so it would write 100 and complete within this very Advance if the destroyed
  // target were not noticed between a and b.
  tweens().MoveX(object.transform(), 100.0f, 0.0f).OnComplete([&] { b_completed = true; });
  // Shows that the Advance goes on past the two ended tweens.
  tweens().MoveX(other.transform(), 100.0f, 1.0f);
  tweens().Advance(kStep);
  EXPECT_EQ(object.transform().position().x, 0.0f);
  EXPECT_FALSE(b_completed);
  EXPECT_EQ(tweens().ActiveCount(), 1u);
  EXPECT_GT(other.transform().position().x, 0.0f);
}

TEST_F(LifecycleTest, ControlByTargetTouchesExactlyThatTargetAndCounts) {
  engine::GameObject& a = h.CreateObject("a");
  engine::GameObject& child = h.CreateObject("child", &a);
  engine::GameObject& b = h.CreateObject("b");
  auto& group = a.AddComponent<engine::FadeGroup>();
  auto& graphic = a.AddComponent<engine::Graphic>();
  std::vector<Tween> on_a = {tweens().Move(a.transform(), {1.0f, 1.0f}, 1.0f),
                             tweens().Rotate(a.transform(), {0.0f, 0.0f, 90.0f}, 1.0f),
                             tweens().Scale(a.transform(), {2.0f, 2.0f, 2.0f}, 1.0f)};
  Tween on_child = tweens().Move(child.transform(), {1.0f, 1.0f}, 1.0f);
  Tween on_b = tweens().Move(b.transform(), {1.0f, 1.0f}, 1.0f);
  Tween on_group = tweens().Fade(group, 0.0f, 1.0f);
  Tween on_graphic = tweens().ColorTo(graphic, {}, 1.0f);
  tweens().MoveX(a.transform(), 5.0f, 0.0f);  // completes on frame 1; never counted after
  Step();

  const auto playing = [&] {
    std::string out;
    for (const Tween& t : on_a)
      out += t.IsPlaying() ? 'P' : t.IsActive() ? 'p' : '-';
    for (const Tween& t : {on_child, on_b, on_group, on_graphic}) {
      out += t.IsPlaying() ? 'P' : t.IsActive() ? 'p' : '-';
    }
    return out;
  };
  // Hides the Action alias above within this test. touched counts the tweens whose state changed,
  // so pausing a paused one adds 0.
  struct Action {
    std::function<int()> run;
    int touched;
    std::string after;  // a's three, child, b, group, graphic: P playing, p paused, - dead
  };
  // Each row starts from the state the one above left, so the order matters. Pausing a's transform
  // yields 3: the child's tween and those on a's own fade group and graphic belong to other
  // targets. The first KillAll finds the playing child and the paused b, hence 2.
  const Action actions[] = {
      {[&] { return tweens().Pause(a.transform()); }, 3, "pppPPPP"},
      {[&] { return tweens().Pause(a.transform()); }, 0, "pppPPPP"},  // already paused
      {[&] { return tweens().Pause(group); }, 1, "pppPPpP"},
      {[&] { return tweens().Play(a.transform()); }, 3, "PPPPPpP"},
      {[&] { return tweens().Play(a.transform()); }, 0, "PPPPPpP"},
      {[&] { return tweens().Play(graphic); }, 0, "PPPPPpP"},  // playing already
      {[&] { return tweens().Kill(graphic); }, 1, "PPPPPp-"},
      {[&] { return tweens().Kill(group); }, 1, "PPPPP--"},  // paused ones count
      {[&] { return tweens().Kill(a.transform()); }, 3, "---PP--"},
      {[&] { return tweens().Kill(a.transform()); }, 0, "---PP--"},
      {[&] { return tweens().Pause(b.transform()); }, 1, "---Pp--"},
      {[&] { return tweens().KillAll(); }, 2, "-------"},
      {[&] { return tweens().KillAll(); }, 0, "-------"},
  };
  for (std::size_t i = 0; i < std::size(actions); ++i) {
    EXPECT_EQ(actions[i].run(), actions[i].touched) << "action " << i;
    EXPECT_EQ(playing(), actions[i].after) << "action " << i;
  }
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(LifecycleTest, ActiveCountHoldsPausedTweensUntilTheyEnd) {
  engine::Transform& node = Node();
  tweens().MoveX(node, 1.0f, 0.5f);
  tweens().MoveY(node, 1.0f, 1.0f).Pause();
  Tween killed = tweens().MoveZ(node, 1.0f, 1.0f);
  EXPECT_EQ(tweens().ActiveCount(), 3u);
  killed.Kill();
  EXPECT_EQ(tweens().ActiveCount(), 2u);
  StepTo(30);
  EXPECT_EQ(tweens().ActiveCount(), 1u);
  // Far past frame 60, where the paused tween would have ended had it been running.
  StepTo(200);
  EXPECT_EQ(tweens().ActiveCount(), 1u);
}

TEST_F(LifecycleTest, CapacityIsAReservationNotALimit) {
  tweens().SetCapacity(4, 1);
  std::vector<engine::Transform*> nodes;
  int completed = 0;
  for (int i = 0; i < 50; ++i) {
    nodes.push_back(&Node());
    // No step runs inside the loop, so all 50 are alive at once, far over the 4 passed to
    // SetCapacity.
    tweens().MoveX(*nodes.back(), float(i), 0.5f).OnComplete([&] { ++completed; });
  }
  EXPECT_EQ(tweens().ActiveCount(), 50u);
  StepTo(30);
  EXPECT_EQ(completed, 50);
  // A different end value per node shows that growing kept each tween with its own target.
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(nodes[i]->position().x, float(i));
}

}  // namespace
}  // namespace tween
