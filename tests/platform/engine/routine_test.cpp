// Named routines: timing of waits, stopping by name, refusal on inactive objects, freeing.
#include <gtest/gtest.h>

#include "platform/engine/media/renderer.h"
#include "platform/testing/harness.h"

namespace engine::testing {
namespace {

// Counts live instances so a test can tell that a stopped routine's frame was freed.
struct Tracker {
  explicit Tracker(int& live) : live_(live) { ++live_; }
  // A copy would lower the count in its destructor without ever having raised it.
  Tracker(const Tracker&) = delete;
  ~Tracker() { --live_; }
  int& live_;
};

// The routines are member coroutines that reach events and live through this, so the component has
// to exist whenever one of them runs.
class Runner : public Component {
 public:
  std::vector<std::string> events;
  int live = 0;

  // The tag is taken by value so that it is stored in the coroutine frame and survives the wait; a
  // reference to a temporary would dangle by then.
  Routine Wait(double seconds, std::string tag) {
    events.push_back(tag + ":start");
    co_await WaitSeconds{seconds};
    events.push_back(tag + ":resumed@" + std::to_string(Engine::Current().time().frameCount()));
  }
  Routine Repeat(double seconds) {
    // The loop never ends, so this local is destroyed only when the suspended frame itself is
    // freed. That makes the live count a measure of freed routines.
    Tracker tracker(live);
    for (;;) {
      co_await WaitSeconds{seconds};
      events.push_back("tick@" + std::to_string(Engine::Current().time().frameCount()));
    }
  }
  // Starting its own next run only makes a new, suspended coroutine, which clang 14 takes for
  // endless recursion (-Winfinite-recursion).
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winfinite-recursion"
#endif
  // Restarts itself and then stops its own name, as a spawner that changes its interval does.
  Routine Respawn(double seconds) {
    co_await WaitSeconds{seconds};
    events.push_back("respawn@" + std::to_string(Engine::Current().time().frameCount()));
    // This instance shares the name of the running one, so the stop on the next line ends both.
    // The current step still runs to its end, and only the instance started after the stop
    // survives.
    StartRoutine("Respawn", Respawn(seconds));
    StopRoutine("Respawn");
    events.push_back("step finished");
    StartRoutine("Respawn", Respawn(seconds));
  }
#ifdef __clang__
#pragma clang diagnostic pop
#endif
  // Takes the list by pointer so that its entry lands among those of the renderer; the list must
  // live until the frame ends.
  Routine EndOfFrame(std::vector<std::string>* out) {
    co_await WaitEndOfFrame{};
    out->push_back("end of frame " + std::to_string(Engine::Current().time().frameCount()));
  }
};

struct WaitCase {
  const char* name;
  double dt;
  double seconds;
  long long expected_frame;
};

class WaitTimingTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTimingTest, ResumesAtTheFirstFrameWhoseClockReachesTheWait) {
  const WaitCase& c = GetParam();
  Harness h({.fixedStep = c.dt});
  Runner& r = h.CreateObject("runner").AddComponent<Runner>();
  h.Start();
  ASSERT_TRUE(r.StartRoutine("Wait", r.Wait(c.seconds, "w")));
  EXPECT_EQ(r.events, std::vector<std::string>{"w:start"}) << "first step runs at once";
  // Runs three frames past the expected one, so a late resumption shows up as a wrong frame number
  // and not as a missing event.
  h.Step(static_cast<int>(c.expected_frame) + 3);
  EXPECT_EQ(r.events.back(), "w:resumed@" + std::to_string(c.expected_frame));
}

// In NotAMultiple the clock reads 0.1, 0.2 and 0.3, so a wait of 0.25 ends at frame 3. A wait of
// zero still costs one frame. The 60-frame case also guards against rounding in the summed clock
// pushing the end to frame 61.
INSTANTIATE_TEST_SUITE_P(Cases, WaitTimingTest,
                         ::testing::Values(WaitCase{"OneSecondAt60", 1.0 / 60, 1.0, 60},
                                           WaitCase{"OneSecondAtTenth", 0.1, 1.0, 10},
                                           WaitCase{"HalfSecondAt60", 1.0 / 60, 0.5, 30},
                                           WaitCase{"ZeroWaitsForNextFrame", 1.0 / 60, 0.0, 1},
                                           WaitCase{"ShorterThanAFrame", 0.1, 0.01, 1},
                                           WaitCase{"NotAMultiple", 0.1, 0.25, 3}),
                         [](const auto& info) { return info.param.name; });

TEST(RoutineTest, OvershootIsNotCarriedOver) {
  Harness h({.fixedStep = 0.1});
  Runner& r = h.CreateObject("runner").AddComponent<Runner>();
  h.Start();
  // The first wait ends at 0.3 s, the first frame past 0.25. The next counts from there to 0.55
  // and so ends at frame 6.
  r.StartRoutine("Repeat", r.Repeat(0.25));
  h.Step(9);
  // Each wait counts from the frame it began in: frames 3, 6, 9, not 3, 5, 8.
  EXPECT_EQ(r.events, (std::vector<std::string>{"tick@3", "tick@6", "tick@9"}));
}

TEST(RoutineTest, StopByNameStopsEveryInstanceAndFreesThem) {
  Harness h;
  Runner& r = h.CreateObject("runner").AddComponent<Runner>();
  h.Start();
  r.StartRoutine("Repeat", r.Repeat(1.0));
  r.StartRoutine("Repeat", r.Repeat(2.0));
  // A routine is known by the string given here, not by its function, so this one is outside the
  // reach of StopRoutine("Repeat").
  r.StartRoutine("Other", r.Wait(0.5, "other"));
  EXPECT_EQ(r.live, 2);
  r.StopRoutine("Repeat");
  EXPECT_EQ(r.live, 0);
  EXPECT_FALSE(r.IsRoutineRunning("Repeat"));
  EXPECT_TRUE(r.IsRoutineRunning("Other"));
  r.StopRoutine("NotRunning");
  h.StepSeconds(3);
  // The last event would be a tick if either stopped routine had lived on, since three seconds
  // cover both intervals.
  EXPECT_EQ(r.events.back(), "other:resumed@30");
}

TEST(RoutineTest, AnInstanceStoppingItsOwnNameFinishesItsStep) {
  Harness h({.fixedStep = 0.1});
  Runner& r = h.CreateObject("runner").AddComponent<Runner>();
  h.Start();
  r.StartRoutine("Respawn", r.Respawn(0.5));
  h.Step(10);
  // Exactly one instance lives on after each restart.
  EXPECT_EQ(r.events, (std::vector<std::string>{"respawn@5", "step finished", "respawn@10",
                                                "step finished"}));
  // The one left is the instance started at the end of the second restart.
  EXPECT_EQ(h.scene().routines().Count(), 1u);
}

TEST(RoutineTest, RefusedOnInactiveObjectsAndStoppedOnDeactivation) {
  Harness h;
  GameObject& parent = h.CreateObject("parent");
  Runner& r = parent.AddChild("runner").AddComponent<Runner>();
  h.Start();
  r.StartRoutine("Repeat", r.Repeat(1.0));
  // Deactivating the parent has to stop routines on its children as well.
  parent.SetActive(false);
  EXPECT_EQ(r.live, 0);
  EXPECT_FALSE(r.StartRoutine("Repeat", r.Repeat(1.0)));
  EXPECT_EQ(r.live, 0) << "a refused routine is freed";
  EXPECT_EQ(h.LinesAtLeast(LogLevel::kWarning).size(), 1u);
  parent.SetActive(true);
  h.StepSeconds(2);
  // Two seconds would be enough for a tick, so the empty list shows that reactivation does not
  // bring back a stopped routine.
  EXPECT_TRUE(r.events.empty());
}

TEST(RoutineTest, DestroyingTheObjectFreesItsSuspendedRoutines) {
  Harness h;
  GameObject& object = h.CreateObject("runner");
  Runner& r = object.AddComponent<Runner>();
  h.Start();
  int live = 0;
  {
    r.StartRoutine("Repeat", r.Repeat(1.0));
    // Copied out because the component, and the counter in it, must not be read after the object
    // is destroyed.
    live = r.live;
  }
  EXPECT_EQ(live, 1);
  h.scene().Destroy(object);
  // The check comes after a full step, so the test does not require Destroy to take effect at
  // once.
  h.Step();
  EXPECT_EQ(h.scene().routines().Count(), 0u);
}

// Records at the render step so end-of-frame routines can be seen to run after it.
class MarkingRenderer : public Renderer {
 public:
  explicit MarkingRenderer(std::vector<std::string>& events) : events_(events) {}
  void Render(const Scene&) override { events_.push_back("render"); }
  void Present() override { events_.push_back("present"); }
  TextureRef ReadPixels(int, int, int, int) override { return nullptr; }
  std::string description() const override { return "marking (for tests)"; }

 private:
  std::vector<std::string>& events_;
};

TEST(RoutineTest, EndOfFrameResumesAfterRenderingInTheSameFrame) {
  std::vector<std::string> events;
  // Builds the engine directly so that it can pass in its own renderer.
  Engine engine({.fixedStep = 1.0 / 60, .echoLog = false},
                std::make_unique<MarkingRenderer>(events));
  Runner& r = engine.scene().CreateObject("runner").AddComponent<Runner>();
  engine.Start();
  engine.Frame();
  // Drops the entries of the first frame. The routine then starts between frames and must resume
  // within frame 2, after rendering and before presenting.
  events.clear();
  r.StartRoutine("End", r.EndOfFrame(&events));
  engine.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"render", "end of frame 2", "present"}));
}

}  // namespace
}  // namespace engine::testing
