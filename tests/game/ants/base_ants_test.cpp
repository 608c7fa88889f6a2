// The ant's life cycle: hit circle, taps, death fade, food-line watch, pause and removal.
#include <gtest/gtest.h>

#include "game/ants/big_ants.h"
#include "game/ants/ordinary_ants.h"
#include "tests/game/ants/ant_test_scene.h"

namespace {

using ant_test::AntScene;
using AntLifeTest = AntScene;
using ant_test::Ends;
using ant_test::SpriteName;

// A press at an offset from the ant's centre, on a screen whose width sets the canvas scale: 1080
// gives 1 and 2160 gives 2.
struct CircleCase {
  const char* name;
  int screenWidth;
  engine::Vec2 offset;  // from the ant's centre, in pixels
  bool hit;
  friend void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.name; }
};

class AntHitCircleTest : public AntScene, public ::testing::WithParamInterface<CircleCase> {
 protected:
  // The height keeps the 16:9 shape in whole numbers: 1080 * 16 / 9 = 1920 and 2160 * 16 / 9 =
  // 3840. GetParam can be used here because the framework sets the parameter before it builds the
  // fixture.
  AntHitCircleTest()
      : AntScene({.screenWidth = GetParam().screenWidth,
                  .screenHeight = GetParam().screenWidth * 16 / 9}) {}
};

// A 60 x 80 rect has a diagonal of 100 canvas units, so the circle's radius is 50 units.
TEST_P(AntHitCircleTest, PressWithinHalfTheScaledDiagonalHits) {
  const CircleCase& c = GetParam();
  BaseAnts& ant = Walker({500, 700}, /*underHolder=*/false);
  ant.transform().SetSize({60, 80});
  // Turning the ant changes nothing: the circle ignores rotation.
  ant.transform().SetLocalEulerAngles({0, 0, 37});
  EXPECT_EQ(ant.CheckCollision(engine::Vec2{500, 700} + c.offset), c.hit);
}

// The edge itself counts as a hit: (30, 40) is exactly 50 long, while (30, 40.01) is about 50.008.
// At scale 2 the radius is 100 pixels, so (-60, 80) hits, and 50.01 straight down, a miss at scale
// 1, is well inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, AntHitCircleTest,
    ::testing::Values(CircleCase{"EdgeAtScale1", 1080, {30, 40}, true},
                      CircleCase{"JustOutsideAtScale1", 1080, {30, 40.01f}, false},
                      CircleCase{"EdgeAtScale2", 2160, {-60, 80}, true},
                      CircleCase{"JustOutsideAtScale2", 2160, {-60, 80.01f}, false},
                      CircleCase{"UnscaledEdgeIsInsideAtScale2", 2160, {0, -50.01f}, true}),
    [](const auto& info) { return info.param.name; });

class AntScaledCanvasTest : public AntScene {
 protected:
  AntScaledCanvasTest() : AntScene({.screenWidth = 2160, .screenHeight = 3840}) {}
};

// The two factors apply at different stages. The sprite scale enlarges the rect, 80 * 1.5 = 120
// units; the canvas scale of 2 then turns units into pixels, giving an image width of 240 and a
// height of 360. A food line of 250 units becomes 500 pixels.
TEST_F(AntScaledCanvasTest, CanvasUnitsBecomePixelsAndTheSpriteScaleMultipliesTheRect) {
  GlobalVariable::scaleFactor = 1.5f;
  BaseAnts& ant = Adopt<RedAnts>(RedAnts::Create(AntMode::Time));
  EXPECT_EQ(ant.transform().size(), (engine::Vec2{80 * 1.5f, 120 * 1.5f}));
  EXPECT_FLOAT_EQ(ant.imageWidth, 80 * 1.5f * 2);
  EXPECT_FLOAT_EQ(ant.imageHeight, 120 * 1.5f * 2);
  ant.UpgradeBaseLine(250);
  EXPECT_FLOAT_EQ(ant.foodLine(), 500);
}

// The press at (310, 405) lies halfway between the two centres, about 11 pixels from each. Both
// ants are handed the same press, and neither result may depend on the other: the red ant loses
// its only health, the big one drops from 3 to 2.
TEST_F(AntLifeTest, OnePressOverTwoAntsTapsEachWithItsOwnSound) {
  BaseAnts& red = Adopt<RedAnts>(RedAnts::Create(AntMode::Time), {300, 400});
  BaseAnts& big = Adopt<BigAnts>(BigAnts::Create(), {320, 410});

  for (BaseAnts* ant : {&red, &big}) {
    const AntTapSummary miss = ant->HandleCollisionEvent({900, 1500});
    EXPECT_FALSE(miss.isTapped);
    EXPECT_FALSE(miss.isKilled);
    // The summary names the ant's type even for a miss.
    EXPECT_EQ(miss.antType, ant->Type_());
  }
  EXPECT_EQ(Voices("splat3") + Voices("splat2"), 0) << "a miss is silent";

  const AntTapSummary onRed = red.HandleCollisionEvent({310, 405});
  const AntTapSummary onBig = big.HandleCollisionEvent({310, 405});
  EXPECT_TRUE(onRed.isTapped && onRed.isKilled);
  EXPECT_TRUE(onBig.isTapped);
  EXPECT_FALSE(onBig.isKilled);
  EXPECT_EQ(red.Health_(), 0);
  EXPECT_EQ(big.Health_(), 2);
  EXPECT_EQ(Voices("splat3"), 1);
  EXPECT_EQ(Voices("splat2"), 1);
}

// After OnKilled the ant waits 6 frames and then fades for 30, so it reports on frame 36. The
// checks stop at frames 6, 21, 35 and 36 of that time.
TEST_F(AntLifeTest, KilledAntShowsItsDeathPictureFadesAndReportsOnce) {
  BaseAnts& ant = Adopt<RedAnts>(RedAnts::Create(AntMode::Time));
  Ends ends;
  Watch(ant, ends);
  ant.destination = {540, -50};
  ant.destinationBaseAction();
  Frames(10);
  ASSERT_TRUE(ant.HandleCollisionEvent({540, 960}).isKilled);
  const engine::Vec2 where = ant.transform().position().xy();
  // A Ref turns empty when its object is destroyed. The ant reference and the raw fade pointer do
  // not, so the Ref is tested before they are used.
  engine::Ref<engine::GameObject> object = ant.gameObject().ref();
  auto* fade = object->GetComponent<engine::FadeGroup>();

  ant.OnKilled();
  EXPECT_EQ(ant.currentAntState, AntState::kInActive);
  EXPECT_EQ(SpriteName(*object->GetComponent<engine::Image>()), "red_ant_4");
  // The death picture is 96 x 72 and the walking ones are 80 x 120, so this fails if the rect
  // keeps its old size.
  EXPECT_EQ(ant.transform().size(), ant_test::kRedDeathSize);
  EXPECT_FALSE(ant.animator->isPlaying());

  Frames(6);
  ASSERT_TRUE(object);
  EXPECT_FLOAT_EQ(fade->alpha, 1.0f) << "the fade waits 0.1 s";
  Frames(15);
  ASSERT_TRUE(object);
  EXPECT_NEAR(fade->alpha, 0.5f, 1e-4) << "linear over 0.5 s";
  // Neither a second kill nor a removal touches a dying ant: it ends through its fade.
  ant.OnKilled();
  ant.RemoveAnt();
  Frames(14);
  EXPECT_EQ(ends.killed, 0);
  Frames(1);
  EXPECT_EQ(ends.killed, 1);
  EXPECT_EQ(ends.crossed, 0);
  EXPECT_EQ(ends.lastPosition, where) << "a killed ant stands still";
  EXPECT_FALSE(object) << "destroyed in the frame of its callback";
  Frames(60);
  EXPECT_EQ(ends.killed, 1);
}

// The pause covers 20 of the 36 frames between the kill and the end. The total stays 20 + 10 + 6 =
// 36; a fade held by the pause would end 20 frames later.
TEST_F(AntLifeTest, PauseDuringTheDeathFadeNeitherHoldsTheFadeNorRestartsFrames) {
  BaseAnts& ant = Adopt<RedAnts>(RedAnts::Create(AntMode::Time));
  Ends ends;
  Watch(ant, ends);
  ant.HandleCollisionEvent({540, 960});
  ant.OnKilled();
  ant.PauseAnt();
  Frames(20);
  // Resuming restarts the frames of a walking ant, but here that would replace the death picture
  // with a walking one.
  ant.ResumeAnt();
  EXPECT_FALSE(ant.animator->isPlaying());
  Frames(10);
  ASSERT_EQ(ends.killed, 0);
  EXPECT_EQ(SpriteName(*ant.gameObject().GetComponent<engine::Image>()), "red_ant_4");
  Frames(6);
  EXPECT_EQ(ends.killed, 1) << "0.6 s after the kill, paused or not";
}

// Pauses at frame 150, halfway through the stop that runs from frame 120 to 180. The pause is
// longer than the 30 frames left, so a delay that kept counting would be over before the ant
// resumes.
TEST_F(AntLifeTest, PauseHoldsTheWalkAPendingDelayAndTheFrames) {
  BaseAnts& ant = Adopt<RedAnts>(RedAnts::Create(AntMode::Time), {540, 1980});
  Ends ends;
  Watch(ant, ends);
  // The state walk: 2 s down, a 1 s stop (the second walk's delay), then 2 s down.
  ant.stateMoveAction();
  Frames(150);
  const engine::Vec2 stop = ant.transform().position().xy();
  ant.PauseAnt();
  EXPECT_FALSE(ant.animator->isPlaying());
  Frames(120);
  ant.ResumeAnt();
  EXPECT_TRUE(ant.animator->isPlaying());
  // Uses up the 30 frames left of the stop, so the next frame is the first one that may move the
  // ant.
  Frames(30);
  ASSERT_EQ(ends.crossed, 0);
  EXPECT_EQ(ant.transform().position().xy(), stop) << "the delay ran only while playing";
  Frames(1);
  EXPECT_LT(ant.transform().position().y, stop.y);
}

// The ant starts 300 above the line, so it falls below it after about 85 frames, long before its
// walk would end at frame 240.
TEST_F(AntLifeTest, FoodLineEndsAWalkingAntInTheFirstFrameItsCentreIsBelow) {
  BaseAnts& ant = Walker({540, 800});
  Ends ends;
  Watch(ant, ends);
  ant.UpgradeBaseLine(500);
  ant.destination = {540, -50};
  ant.destinationBaseAction();  // 850 px in 4 s, so about 3.5 px a frame
  std::vector<float> seen;
  while (ends.crossed == 0 && frame < 300) {
    // The position is stored before each step, because the ant may be gone after it. The last
    // entry is therefore the height at which the final frame began.
    seen.push_back(ant.transform().position().y);
    Frames(1);
  }
  ASSERT_EQ(ends.crossed, 1);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_LT(ends.lastPosition.y, 500) << "mid-walk";
  // The watch looks at the ant before that frame's walk step, so the reported height equals the
  // last stored one.
  EXPECT_EQ(ends.lastPosition.y, seen.back()) << "seen before the walk moved on";
  EXPECT_GE(seen[seen.size() - 2], 500);
  EXPECT_EQ(ends.killed, 0);
}

// Three ants that must not cross: one exactly on its line, one dying below its line, and one that
// was never given a line. The first and the last are then made to end, which shows that their
// watch and their walk still work.
TEST_F(AntLifeTest, FoodLineIsStrictlyBelowAndWatchesOnlyWalkingAnts) {
  BaseAnts& onLine = Walker({100, 500});
  BaseAnts& dying = Walker({300, 900});
  BaseAnts& noLine = Walker({500, 10});
  Ends onLineEnds, dyingEnds, noLineEnds;
  Watch(onLine, onLineEnds);
  Watch(dying, dyingEnds);
  Watch(noLine, noLineEnds);
  onLine.UpgradeBaseLine(500);
  dying.UpgradeBaseLine(500);
  dying.OnKilled();
  // Moved below its line only after the kill, so it is the dying state that keeps the watch from
  // ending it.
  dying.transform().SetPosition({300, 100, 0});
  Frames(60);
  ASSERT_EQ(onLineEnds.crossed, 0);
  EXPECT_EQ(dyingEnds.crossed, 0) << "a killed ant never also takes food";
  EXPECT_EQ(dyingEnds.killed, 1);
  ASSERT_EQ(noLineEnds.crossed, 0) << "line 0 switches the watch off";

  onLine.transform().SetPosition({100, 499.9f, 0});
  noLine.destination = {500, -50};
  noLine.destinationBaseAction();
  Frames(1);
  EXPECT_EQ(onLineEnds.crossed, 1);
  Frames(240);
  EXPECT_EQ(noLineEnds.crossed, 1) << "it ends when its walk ends below the screen";
}

// RemoveAnt takes the ant away without calling either observer. Its tween must go with it, or the
// walk would go on driving a transform that no longer exists.
TEST_F(AntLifeTest, RemovingAWalkingAntIsSilentAndStopsItsWalk) {
  BaseAnts& ant = Adopt<RedAnts>(RedAnts::Create(AntMode::Time));
  Ends ends;
  Watch(ant, ends);
  ant.destination = {540, -50};
  ant.destinationBaseAction();
  Frames(5);
  engine::Ref<engine::GameObject> object = ant.gameObject().ref();
  ant.RemoveAnt();
  Frames(1);
  EXPECT_FALSE(object);
  EXPECT_EQ(h.tweens().ActiveCount(), 0u);
  Frames(300);
  EXPECT_EQ(ends.crossed + ends.killed, 0);
}

// The line is compared letter by letter, so its spelling, order and number format are all fixed by
// this test. Only the last line at info level or above is looked at.
TEST_F(AntLifeTest, PropertiesLine) {
  BigAnts::Create().GetComponent<BaseAnts>()->ShowProperties();
  const std::vector<std::string> lines = h.LinesAtLeast(engine::LogLevel::kInfo);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "live 3 helath 3 Speed 800 Damage 1 type BIG_ANTS");
}

}  // namespace
