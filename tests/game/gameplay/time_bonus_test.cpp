// The bonus clock: its ringing, its hit circle, and how it stops, pauses and resumes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/time_bonus.h"
#include "game/presentation/simple_sprite_animator.h"
#include "game/presentation/sprite_manager.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/ui/image.h"
#include "platform/testing/harness.h"
#include "platform/tween/tween_system.h"

namespace {

using engine::GameObject;
using engine::testing::Harness;
using engine::testing::HarnessOptions;

// A ring frame lasts 0.042 / 0.45 s, about 5.6 steps of 1/60 s, so each shows on the sixth.
constexpr int kRingFrameSteps = 6;

engine::SpriteRef MakeSprite(const std::string& name) {
  return std::make_shared<engine::Sprite>(engine::Sprite{name, {60, 80}});
}

std::string Shown(const TimeBonus& clock) {
  const auto* image = clock.gameObject().GetComponent<engine::Image>();
  return image->sprite ? image->sprite->name : "none";
}

const Korvel::SimpleSpriteAnimator& AnimatorOf(const TimeBonus& clock) {
  return *clock.gameObject().GetComponent<Korvel::SimpleSpriteAnimator>();
}

// A scene with the ant atlas and a canvas, where clocks are made as the timed mode makes them:
// a 60 x 80 rect showing the still "clock_1", with an animator, centred at (300, 500).
class ClockScene {
 public:
  explicit ClockScene(HarnessOptions options = {}) : h(options) {
    atlas = std::make_shared<engine::SpriteAtlas>();
    for (const char* name : {"clock_1", "clock_2", "clock_3"})
      atlas->Add(MakeSprite(name));
    h.CreateObject("sprites").AddComponent<SpriteManager>().antAtlas = atlas;
    canvas = &h.CreateCanvas();
    canvas->AddComponent<Korvel::PanelController>().canvas = canvas->ref();
  }

  TimeBonus& MakeClock() {
    GameObject& object = canvas->AddChild("TimeBonus");
    object.transform().SetSizeDelta({60, 80});
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = atlas->Get("clock_1");
    object.AddComponent<Korvel::SimpleSpriteAnimator>();
    auto& clock = object.AddComponent<TimeBonus>();
    object.transform().SetPosition({300, 500, 0});
    return clock;
  }

  // The stay timer the timed mode puts on a clock: a zero-length move after a delay, which
  // destroys the clock when it completes.
  void StartStayTimer(TimeBonus& clock, float seconds) {
    engine::Transform& node = clock.transform();
    h.tweens()
        .Move(node, node.position(), 0.0f)
        .SetDelay(seconds)
        .OnComplete([object = clock.gameObject().ref()] {
          if (GameObject* o = object.get())
            o->scene()->Destroy(*o);
        });
  }

  Harness h;
  std::shared_ptr<engine::SpriteAtlas> atlas;
  GameObject* canvas;
};

TEST(TimeBonusTest, RingsThroughTheThreeClockFramesFromTheFirstFrame) {
  ClockScene s;
  TimeBonus& clock = s.MakeClock();
  s.h.Start();
  s.h.Step();
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    s.h.Step(kRingFrameSteps);
    seen.push_back(Shown(clock));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"clock_2", "clock_3", "clock_1", "clock_2"}));
  const auto& ring = AnimatorOf(clock).current();
  ASSERT_TRUE(ring.has_value());
  EXPECT_EQ(ring->name, "ring");
  EXPECT_EQ(ring->speed, 0.45f);
  EXPECT_TRUE(ring->loop);
}

TEST(TimeBonusTest, SwitchingTheAnimationOffCountsOnlyBeforeTheFirstFrame) {
  ClockScene s;
  TimeBonus& still = s.MakeClock();
  still.isAnimatoinOn = false;
  TimeBonus& ringing = s.MakeClock();
  s.h.Start();
  s.h.Step();
  ringing.isAnimatoinOn = false;
  s.h.Step(3 * kRingFrameSteps);
  EXPECT_EQ(Shown(still), "clock_1");
  EXPECT_TRUE(AnimatorOf(still).animations.empty());
  EXPECT_FALSE(AnimatorOf(still).isPlaying());
  EXPECT_EQ(Shown(ringing), "clock_1") << "after a full turn of the ring";
  EXPECT_TRUE(AnimatorOf(ringing).isPlaying());
}

TEST(TimeBonusTest, PauseKeepsTheStayTimeLeftAndResumeStartsTheRingOver) {
  ClockScene s;
  TimeBonus& clock = s.MakeClock();
  s.h.Start();
  s.h.Step();
  s.StartStayTimer(clock, 2.0f);
  const engine::Ref<GameObject> alive = clock.gameObject().ref();

  s.h.Step(2 * kRingFrameSteps);  // 0.2 s of the timer gone
  ASSERT_EQ(Shown(clock), "clock_3");
  clock.Pause();
  s.h.StepSeconds(3.0);
  ASSERT_TRUE(alive);
  EXPECT_EQ(Shown(clock), "clock_3");
  EXPECT_FALSE(AnimatorOf(clock).isPlaying());

  clock.Resume();
  s.h.Step(kRingFrameSteps);
  EXPECT_EQ(Shown(clock), "clock_2") << "from the start, not on from clock_3";
  s.h.Step(108 - kRingFrameSteps - 1);  // 1.8 s left when paused
  EXPECT_TRUE(alive);
  s.h.Step();
  EXPECT_FALSE(alive);
}

TEST(TimeBonusTest, RemoveAllActionDropsTheStayTimerAndStopsTheRing) {
  ClockScene s;
  TimeBonus& clock = s.MakeClock();
  s.h.Start();
  s.h.Step();
  s.StartStayTimer(clock, 0.5f);
  const engine::Ref<GameObject> alive = clock.gameObject().ref();
  s.h.Step(kRingFrameSteps);
  clock.RemoveAllAction();
  EXPECT_EQ(s.h.tweens().ActiveCount(), 0u);
  s.h.StepSeconds(2.0);
  EXPECT_TRUE(alive);
  EXPECT_EQ(Shown(clock), "clock_2");
  EXPECT_FALSE(AnimatorOf(clock).current().has_value());
}

struct HitCase {
  const char* name;
  int screen_width, screen_height;  // a half-size screen has a canvas scale factor of 0.5
  engine::Vec2 offset;              // from the clock's centre, in pixels
  bool hit;
};

class TimeBonusHitTest : public ::testing::TestWithParam<HitCase> {};

// The 60 x 80 rect has a diagonal of 100 canvas units, so the circle's radius is 50 pixels at
// scale 1 and 25 at scale 0.5.
TEST_P(TimeBonusHitTest, HitsWithinHalfTheDiagonalTimesTheScaleFactor) {
  const HitCase& c = GetParam();
  ClockScene s({.screenWidth = c.screen_width, .screenHeight = c.screen_height});
  TimeBonus& clock = s.MakeClock();
  s.h.Start();
  EXPECT_EQ(clock.GetSize(), (engine::Vec2{60, 80}));
  EXPECT_EQ(clock.isTapped(engine::Vec2{300, 500} + c.offset), c.hit);
}

INSTANTIATE_TEST_SUITE_P(TimeBonusHit, TimeBonusHitTest,
                         ::testing::Values(HitCase{"Centre", 1080, 1920, {0, 0}, true},
                                           HitCase{"OnTheEdge", 1080, 1920, {30, 40}, true},
                                           HitCase{"OnTheEdgeSideways", 1080, 1920, {-50, 0}, true},
                                           HitCase{"JustBelow", 1080, 1920, {0, -50.01f}, false},
                                           HitCase{"JustOutside", 1080, 1920, {30.01f, 40}, false},
                                           HitCase{"HalfScaleOnTheEdge", 540, 960, {15, -20}, true},
                                           HitCase{"HalfScaleOutside", 540, 960, {30, 40}, false}),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                           return info.param.name;
                         });

}  // namespace
