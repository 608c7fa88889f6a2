// The clock, the order of the steps within one frame, the main-thread queue and addresses.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/engine/core/application.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/pointer_handler.h"
#include "platform/testing/harness.h"

namespace engine::testing {
namespace {

// Checks how a frame is timed and ordered, and what reaches the engine from outside it. The clock
// cases feed lists of measured seconds to Time and compare the total and the last step. For the
// order of a frame, spies standing in as component, frame system and renderer push words into one
// journal that the test owns, and the sequence left after Engine::Frame is the result. The last
// tests post work from a second thread and pass addresses to Application, whose opener records
// what it is given.
struct ClockCase {
  const char* name;
  // Zero makes the clock use the measured times; any other value used here replaces them.
  double fixed_step;
  std::vector<double> measured;
  double expected_time;
  float expected_last_dt;
};

class ClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTest, AdvancesAsConfigured) {
  const ClockCase& c = GetParam();
  Time time(c.fixed_step);
  for (double m : c.measured)
    time.Advance(m);
  EXPECT_NEAR(time.time(), c.expected_time, 1e-12);
  EXPECT_FLOAT_EQ(time.deltaTime(), c.expected_last_dt);
}

// Measured steps add up, 0.016 + 0.017 = 0.033, and the last one is the delta. A stall of 2
// seconds counts as a third of a second, and negative or NaN measures count as 0. With a fixed
// step of 0.1 three measures of 5 seconds still give 0.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockTest,
    ::testing::Values(ClockCase{"WallClock", 0.0, {0.016, 0.017}, 0.033, 0.017f},
                      ClockCase{"CappedAtAThird", 0.0, {2.0}, 1.0 / 3.0, 1.0f / 3.0f},
                      ClockCase{"BadMeasuresCountAsZero", 0.0, {-1.0, NAN}, 0.0, 0.0f},
                      ClockCase{"FixedIgnoresMeasures", 0.1, {5.0, 5.0, 5.0}, 0.3, 0.1f}),
    [](const auto& info) { return info.param.name; });

TEST(ClockTest, FixedStepsDoNotDrift) {
  Time time(1.0 / 60.0);
  // This is an hour at 60 steps a second, 216000 steps. Adding 1/60 to a running double that often
  // would gather rounding error beyond the few units in the last place that EXPECT_DOUBLE_EQ
  // allows.
  for (int i = 0; i < 60 * 3600; ++i)
    time.Advance(0);
  EXPECT_DOUBLE_EQ(time.time(), 3600.0);
}

// Writes each step it sees into one journal, to check the order of a frame.
class StepSpy : public Component, public PointerHandler {
 public:
  explicit StepSpy(std::vector<std::string>& journal) : journal_(journal) {}
  void OnFirstFrame() override { journal_.push_back("first frame"); }
  void OnPointerPressed(const PointerEvent&) override { journal_.push_back("input"); }
  void OnFrame() override {
    // In the first frame this is the third entry, after "first frame" and "input"; after the
    // journal is cleared it is the first. A hook that ran later than that would be missing from
    // the journal.
    if (journal_.size() < 3)
      journal_.push_back("frame hook");
  }

 private:
  std::vector<std::string>& journal_;
};

class SystemSpy : public FrameSystem {
 public:
  explicit SystemSpy(std::vector<std::string>& journal) : journal_(journal) {}
  void Advance(float) override {
    // Fourth entry in the first frame and second in the next, so the limit of five lets both
    // through.
    if (journal_.size() < 5)
      journal_.push_back("tweens");
  }

 private:
  std::vector<std::string>& journal_;
};

class SpyRenderer : public Renderer {
 public:
  explicit SpyRenderer(std::vector<std::string>& journal, const Scene*& scene)
      : journal_(journal), scene_(scene) {}
  void Render(const Scene& scene) override {
    // The lookup happens at drawing time, so the word recorded tells whether pending destroys were
    // applied before the drawing.
    journal_.push_back(scene.Find("victim") == nullptr ? "render, victim gone" : "render");
    scene_ = &scene;
  }
  void Present() override { journal_.push_back("present"); }
  TextureRef ReadPixels(int, int, int, int) override { return nullptr; }
  std::string description() const override { return "spy (for tests)"; }

 private:
  std::vector<std::string>& journal_;
  const Scene*& scene_;
};

class RoutineSpy : public Component {
 public:
  // The two waits mark two places in a frame: the step that resumes routines, and the point after
  // drawing but before presenting. The journal is held by pointer across both waits, so it must
  // outlive the routine.
  Routine Run(std::vector<std::string>* journal) {
    co_await WaitSeconds{0.0};
    journal->push_back("routine");
    co_await WaitEndOfFrame{};
    journal->push_back("end of frame");
  }
};

TEST(FrameOrderTest, StepsRunInTheDocumentedOrder) {
  std::vector<std::string> journal;
  const Scene* rendered = nullptr;
  Engine engine({.fixedStep = 1.0 / 60, .echoLog = false},
                std::make_unique<SpyRenderer>(journal, rendered));
  engine.AddSystem(std::make_unique<SystemSpy>(journal));
  GameObject& target = engine.scene().CreateObject("target");
  // The large size and the Image make the target cover the point {0, 0}, so the press queued there
  // reaches StepSpy.
  target.transform().SetSizeDelta({4000, 4000});
  target.AddComponent<Image>();
  target.AddComponent<StepSpy>(journal);
  GameObject& victim = engine.scene().CreateObject("victim");
  RoutineSpy& routine = victim.AddComponent<RoutineSpy>();
  engine.Start();
  // The routine has to be started before its object is destroyed: the test is that a waiting
  // routine is dropped with its owner, so neither "routine" nor "end of frame" may appear.
  routine.StartRoutine("Run", routine.Run(&journal));
  engine.scene().Destroy(victim);
  engine.input().QueuePointerDown(0, {0, 0});
  engine.Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"first frame", "input", "frame hook", "tweens",
                                               "render, victim gone", "present"}))
      << "the destroyed object's routine never resumes";

  // The second frame has no "first frame", because that hook has already run for the target, and
  // no "input", because no press is queued.
  journal.clear();
  GameObject& runner = engine.scene().CreateObject("runner");
  RoutineSpy& second = runner.AddComponent<RoutineSpy>();
  second.StartRoutine("Run", second.Run(&journal));
  engine.Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"frame hook", "tweens", "routine",
                                               "render, victim gone", "end of frame", "present"}));
}

// Destroys one object when its routine resumes, in the routines' step of the frame.
class DestroyingRoutine : public Component {
 public:
  // The raw pointer is good only while the object lives, so nothing else may destroy it before the
  // routine resumes.
  Routine Run(GameObject* doomed) {
    co_await WaitSeconds{0.0};
    Engine::Current().scene().Destroy(*doomed);
  }
};

// Notes in the journal when its object is freed.
class Tombstone : public Component {
 public:
  explicit Tombstone(std::vector<std::string>& journal) : journal_(journal) {}
  ~Tombstone() override { journal_.push_back("victim freed"); }

 private:
  std::vector<std::string>& journal_;
};

// A destroy asked for by a routine is applied after the routines and before the drawing of the
// same frame: the object is freed between the two.
TEST(FrameOrderTest, ADestroyFromAResumedRoutineIsAppliedBeforeThatFramesDrawing) {
  // Declared before the engine and so destroyed after it: a Tombstone still alive when the engine
  // goes down writes into this journal.
  std::vector<std::string> journal;
  const Scene* rendered = nullptr;
  Engine engine({.fixedStep = 1.0 / 60, .echoLog = false},
                std::make_unique<SpyRenderer>(journal, rendered));
  GameObject& victim = engine.scene().CreateObject("victim");
  victim.AddComponent<Tombstone>(journal);
  // The routine sits on an object other than the victim, since a routine whose own object is
  // destroyed does not resume.
  auto& routine = engine.scene().CreateObject("killer").AddComponent<DestroyingRoutine>();
  engine.Start();
  routine.StartRoutine("Run", routine.Run(&victim));
  engine.Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"victim freed", "render, victim gone", "present"}));
}

TEST(MainThreadQueueTest, WorkPostedFromAnotherThreadRunsAtTheStartOfAFrame) {
  Harness h;
  h.Start();
  bool ran = false;
  // The work captures a local by reference, which is fine because the frame that runs it comes
  // before the end of this test.
  std::thread worker([&] { h.engine().mainThread().Post([&] { ran = true; }); });
  // After the join the flag can be read without a race. It must still be false, which shows that
  // Post queues the work instead of running it on the calling thread.
  worker.join();
  EXPECT_FALSE(ran);
  h.Step();
  EXPECT_TRUE(ran);
}

struct AddressCase {
  const char* address;
  bool ok;
};

class OpenAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenAddressTest, OnlyWellFormedWebAndMailAddressesAreHandedOn) {
  auto opener = std::make_unique<RecordingUrlOpener>();
  // Taken before the pointer is moved away. The opener itself stays where it is in memory, so the
  // reference holds for as long as the application keeps it.
  RecordingUrlOpener& seen = *opener;
  Application app("id", "/tmp", std::move(opener));
  const AddressCase& c = GetParam();
  // OpenUrl returns an error or nothing, so an empty result means that the address was accepted.
  EXPECT_EQ(!app.OpenUrl(c.address).has_value(), c.ok) << c.address;
  EXPECT_EQ(seen.opened().size(), c.ok ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenAddressTest,
                         ::testing::Values(AddressCase{"https://quibzy.example/page", true},
                                           AddressCase{"HTTP://quibzy.example", true},
                                           AddressCase{"mailto:team@quibzy.example", true},
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"javascript:alert(1)", false},
                                           AddressCase{"https://a.example/ x", false},
                                           AddressCase{"https://a.example/\n--x", false},
                                           AddressCase{"https://", false},
                                           AddressCase{"no-scheme", false},
                                           AddressCase{"", false}));

}  // namespace
}  // namespace engine::testing
