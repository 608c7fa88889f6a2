// Where ants enter, where they head, and the timing and shape of each walking pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "tests/game/ants/ant_test_scene.h"

namespace {

using ant_test::AntScene;
using AntMovementTest = AntScene;
using ant_test::Ends;
using ant_test::FitsChance;
using engine::Vec2;

// On the default 1080 x 1920 screen with a 100 x 100 ant (w = h = 100) and T = 4 s:
constexpr float kW = 1080;
constexpr float kH = 1920;
// Half the ant's height above the top edge, 1920 + 50 = 1970, so an ant placed here starts just
// out of sight.
constexpr float kTopEntryY = kH + 50;
// One zig-zag leg drops this far.
const float kLegDrop = 1080 * 0.313f;

bool Finite(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// Tallies actionPeriod over many draws. Five periods carry 1/15 each and period 4 carries the
// other 10/15, so 6000 draws should give about 400 and 4000 hits; FitsChance allows roughly 97 and
// 183 either way.
TEST_F(AntMovementTest, EntryChoiceFollowsItsOdds) {
  BaseAnts& ant = Walker();
  constexpr int kDraws = 6000;
  std::array<int, 6> periods{};
  for (int i = 0; i < kDraws; ++i) {
    ant.SetPosAndGenerateMovement();
    // Drops whatever walk the draw started, so that walks do not pile up on the one transform over
    // 6000 draws.
    h.tweens().Kill(ant.transform());
    // at() throws on a period outside 0 to 5, so an unexpected value fails the test instead of
    // writing past the array.
    ++periods.at(static_cast<std::size_t>(ant.actionPeriod()));
  }
  for (int c : {0, 1, 2, 3, 5})
    EXPECT_TRUE(FitsChance(periods[c], kDraws, 1.0 / 15)) << "draw " << c;
  EXPECT_TRUE(FitsChance(periods[4], kDraws, 10.0 / 15)) << "random action";
}

// Sorts 20000 entry points by where they lie. The left and right sides take 150 and 50 parts of
// 1180 and the top takes the other 980; the three top patterns are then judged against the top
// entries alone.
TEST_F(AntMovementTest, RandomEntryPointsFollowTheirOddsAndRanges) {
  BaseAnts& ant = Walker();
  constexpr int kDraws = 20000;
  int left = 0, right = 0, state = 0, centre = 0, triangle = 0, outOfRange = 0;
  // Counts a value outside its range instead of failing on the spot, so a wrong range gives one
  // failed check after the loop and not thousands. The 1e-3 slack absorbs float rounding.
  const auto within = [&](float v, float lo, float hi) {
    if (v < lo - 1e-3f || v > hi + 1e-3f)
      ++outOfRange;
  };
  for (int i = 0; i < kDraws; ++i) {
    const Vec2 p = ant.GeneratePosition();
    // The exact x tells a side entry from a top one: the sides use -100 and 1130, while the widest
    // top range is 50 to 1030.
    if (p.x == -100 || p.x == kW + 50) {
      ++(p.x < 0 ? left : right);
      within(p.y, kH / 2, kH + 50);
      if (ant.currentAction != AntAction::destinationBase)
        ++outOfRange;
      continue;
    }
    // Equal bounds pin the height to 1970, give or take the slack.
    within(p.y, kTopEntryY, kTopEntryY);
    // The expected x ranges are 135 to 944 for stateAction, 50 to 1030 for centerAction and 297 to
    // 431 for triangleAction.
    switch (ant.currentAction) {
      case AntAction::stateAction:
        ++state;
        within(p.x, kW * 0.125f, kW * 0.125f + 809);
        break;
      case AntAction::centerAction:
        ++centre;
        within(p.x, 50, kW - 50);
        break;
      case AntAction::triangleAction:
        ++triangle;
        within(p.x, kW * 0.275f, kW * 0.275f + 134);
        break;
      default:
        ++outOfRange;
    }
  }
  EXPECT_EQ(outOfRange, 0);
  EXPECT_TRUE(FitsChance(left, kDraws, 150.0 / 1180));
  EXPECT_TRUE(FitsChance(right, kDraws, 50.0 / 1180));
  const int top = state + centre + triangle;
  EXPECT_TRUE(FitsChance(state, top, 0.50));
  EXPECT_TRUE(FitsChance(centre, top, 0.17));
  EXPECT_TRUE(FitsChance(triangle, top, 0.33));
}

// An image height and the destination y it must lead to. For 99.9 the height becomes 99 and its
// half 49.5 becomes 49, so y is -49; 1.9 becomes 1, then 0.
struct DestinationCase {
  float imageHeight;
  float y;
};

class AntDestinationTest : public AntScene,
                           public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(AntDestinationTest, EndsJustBelowTheMiddleThreeQuartersOfTheBottom) {
  BaseAnts& ant = Walker();
  ant.imageHeight = GetParam().imageHeight;
  // Seeded at the opposite ends of the screen, so the first draw replaces both.
  float lo = kW, hi = 0;
  for (int i = 0; i < 500; ++i) {
    ant.GenerateDestination();
    ASSERT_EQ(ant.destination.y, GetParam().y);
    lo = std::min(lo, ant.destination.x);
    hi = std::max(hi, ant.destination.x);
  }
  EXPECT_GE(lo, kW * 0.125f);
  EXPECT_LE(hi, kW * 0.875f);
  // The two bounds alone would also pass for a constant x. Requiring a spread above 756 of the
  // possible 810 shows that the draws cover the range.
  EXPECT_GT(hi - lo, kW * 0.7f);
}

// Half the height, with the height and then the half truncated.
INSTANTIATE_TEST_SUITE_P(Heights, AntDestinationTest,
                         ::testing::Values(DestinationCase{101.7f, -50}, DestinationCase{100, -50},
                                           DestinationCase{99.9f, -49}, DestinationCase{1.9f, 0}));

// Starting two leg drops up makes the second leg end exactly on y = 0. A leg moves 405 across and
// 338.04 down, and atan(405 / 338.04) gives the 50.149 degrees; the second leg mirrors it back to
// x = 100.
TEST_F(AntMovementTest, ZigZagStartsRightAndEndsWhereALegReachesTheBottomEdge) {
  BaseAnts& ant = Walker({100, 2 * kLegDrop}, /*underHolder=*/false);
  Ends ends;
  Watch(ant, ends);
  ant.triangleMoveAction(false);
  Frames(2);
  EXPECT_NEAR(Euler(ant).z, 50.149f, 1e-2) << "faces down and to the right";
  // Together with the two frames above this makes 40, the whole first leg: T / 6 is 2/3 s at 60
  // frames a second.
  Frames(38);  // a leg lasts T / 6
  ASSERT_EQ(ends.crossed, 0);
  EXPECT_EQ(ant.transform().position().xy(), (Vec2{505, kLegDrop}));
  Frames(2);
  ASSERT_EQ(ends.crossed, 0);
  EXPECT_NEAR(Euler(ant).z, -50.149f, 1e-2);
  // Frame 79, one short of the end of the second leg, so the next frame must be the one that
  // reports the crossing.
  Frames(37);
  EXPECT_EQ(ends.crossed, 0);
  Frames(1);
  EXPECT_EQ(ends.crossed, 1) << "the next leg would start on y = 0";
  EXPECT_EQ(ends.lastPosition, (Vec2{100, 0}));
}

// The walk is checked in three parts: T / 2 down (120 frames), a stop of 60 frames, and T / 2 down
// again, which ends on frame 300. Thirty ants are used because the height of the stop is random.
TEST_F(AntMovementTest, StateAntStopsInTheMiddleHalfForOneSecondThenLeavesStraightDown) {
  constexpr int kAnts = 30;
  std::vector<BaseAnts*> ants;
  // Sized once, before the loop: Watch keeps a reference to each element, and growing the vector
  // later would leave those references dangling.
  std::vector<Ends> ends(kAnts);
  for (int i = 0; i < kAnts; ++i) {
    ants.push_back(&Walker({100.0f + 30 * i, kTopEntryY}));
    Watch(*ants.back(), ends[i]);
    ants.back()->stateMoveAction();
  }
  // Every read of an ant first makes sure it has not ended (and been destroyed) early.
  const auto allWalking = [&] {
    return std::all_of(ends.begin(), ends.end(), [](const Ends& e) { return e.crossed == 0; });
  };
  Frames(120);  // T / 2
  ASSERT_TRUE(allWalking());
  std::vector<float> stops;
  for (int i = 0; i < kAnts; ++i) {
    const Vec2 p = ants[i]->transform().position().xy();
    EXPECT_NEAR(p.x, 100.0f + 30 * i, 1e-3);
    // A stop lies between 480 and 1439 below the entry line, that is, at a y from 531 to 1490.
    EXPECT_GE(p.y, kTopEntryY - 3 * kH / 4 + 1);
    EXPECT_LE(p.y, kTopEntryY - kH / 4);
    EXPECT_EQ(Euler(*ants[i]).z, 0) << "a state ant never turns";
    stops.push_back(p.y);
  }
  // A fixed stop inside the range would pass the checks above, so the thirty stops must also
  // spread over more than 480.
  EXPECT_GT(
      *std::max_element(stops.begin(), stops.end()) - *std::min_element(stops.begin(), stops.end()),
      kH / 4);
  Frames(60);
  ASSERT_TRUE(allWalking());
  for (int i = 0; i < kAnts; ++i)
    EXPECT_EQ(ants[i]->transform().position().y, stops[i]) << "still at the stop after 1 s";
  // Frame 181 is the first one after the stop, and each ant must already have moved in it.
  Frames(1);
  ASSERT_TRUE(allWalking());
  for (int i = 0; i < kAnts; ++i)
    EXPECT_LT(ants[i]->transform().position().y, stops[i]);
  // The ants end on frame 300 and are destroyed, so from here on only the recorded ends are read.
  Frames(119);
  for (int i = 0; i < kAnts; ++i) {
    EXPECT_EQ(ends[i].crossed, 1);
    EXPECT_EQ(ends[i].lastFrame, 300);
    ExpectNear(ends[i].lastPosition, {100.0f + 30 * i, -50}, "straight down off the screen");
  }
}

// Changes the speed at frame 20, while both ants are walking. The zig-zag reads the speed again
// for its next leg, but the state walk fixed both of its halves when it began.
TEST_F(AntMovementTest, WalkTimesAreReadWhenEachLegOrPatternStarts) {
  BaseAnts& zigzag = Walker({100, 2 * kLegDrop}, /*underHolder=*/false);
  BaseAnts& state = Walker({700, kTopEntryY});
  Ends zigzagEnds, stateEnds;
  Watch(zigzag, zigzagEnds);
  Watch(state, stateEnds);
  zigzag.triangleMoveAction(false);
  state.stateMoveAction();
  Frames(20);
  // This is a global shared by the tests; the scene's constructor puts it back to 100 for the next
  // one.
  GlobalVariable::gameSpeedVariance = 200;  // T from 4 s to 2 s
  Frames(20);
  ASSERT_EQ(zigzagEnds.crossed, 0);
  EXPECT_EQ(zigzag.transform().position().xy(), (Vec2{505, kLegDrop}))
      << "the running leg keeps its 40 frames";
  Frames(300);
  // 40 frames for the old leg plus 20 for the new one, as 2 s / 6 is 1/3 s.
  EXPECT_EQ(zigzagEnds.lastFrame, 60) << "the next leg takes the new T / 6";
  EXPECT_EQ(stateEnds.lastFrame, 300) << "the state walk's second half keeps the old T";
}

// One walking pattern and its expected route. The function in begin starts the pattern on an ant
// whose destination is already set; waypoint counts only when twoWalks is true.
struct PatternCase {
  const char* name;
  Vec2 start;
  Vec2 destination;
  std::function<void(BaseAnts&)> begin;
  bool twoWalks;
  Vec2 waypoint;
  friend void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }
};

class AntPatternTest : public AntScene, public ::testing::WithParamInterface<PatternCase> {};

// A single walk lasts T, 240 frames. A pattern with a waypoint takes 240 to reach it, 6 to wait
// and 240 more to the destination, so it ends on frame 486.
TEST_P(AntPatternTest, WalksToItsPointsFacingEachWalkAndEndsOnce) {
  const PatternCase& c = GetParam();
  BaseAnts& ant = Walker(c.start);
  Ends ends;
  Watch(ant, ends);
  ant.destination = c.destination;
  c.begin(ant);
  const Vec2 first = c.twoWalks ? c.waypoint : c.destination;
  // GetAngle is given the start minus the target, the reverse of the direction of travel.
  const Vec2 along = c.start - first;
  Frames(2);
  EXPECT_NEAR(Euler(ant).z, GlobalVariable::GetAngle(along.x, along.y), 1e-3);
  if (c.twoWalks) {
    Frames(238);
    ASSERT_EQ(ends.crossed, 0);
    ExpectNear(ant.transform().position().xy(), c.waypoint, "after T");
    Frames(6);
    ASSERT_EQ(ends.crossed, 0);
    ExpectNear(ant.transform().position().xy(), c.waypoint, "waits 0.1 s");
    Frames(2);
    ASSERT_EQ(ends.crossed, 0);
    const Vec2 second = c.waypoint - c.destination;
    EXPECT_NEAR(Euler(ant).z, GlobalVariable::GetAngle(second.x, second.y), 1e-3);
  }
  const int endFrame = c.twoWalks ? 486 : 240;
  // Runs up to the frame before the end from wherever the checks above stopped: 486 - 1 - 248 or
  // 240 - 1 - 2, which is 237 frames in both cases.
  Frames(endFrame - 1 - frame);
  EXPECT_EQ(ends.crossed, 0);
  Frames(1);
  EXPECT_EQ(ends.crossed, 1);
  ExpectNear(ends.lastPosition, c.destination, "ends at its destination");
  // A further second of frames would show an end that is reported twice, or a kill that follows
  // the crossing.
  Frames(60);
  EXPECT_EQ(ends.crossed + ends.killed, 1);
}

INSTANTIATE_TEST_SUITE_P(Patterns, AntPatternTest,
                         ::testing::Values(PatternCase{"StraightFromTheLeftEdge",
                                                       {-100, 1500},
                                                       {500, -50},
                                                       [](BaseAnts& a) {
                                                         a.destinationBaseAction();
                                                       },
                                                       false,
                                                       {}},
                                           PatternCase{"ThroughTheCentre",
                                                       {200, kTopEntryY},
                                                       {800, -50},
                                                       [](BaseAnts& a) { a.centerAndSplit(); },
                                                       true,
                                                       {540, 960}},
                                           PatternCase{"ThroughAMeetingPoint",
                                                       {900, kTopEntryY},
                                                       {300, -50},
                                                       [](BaseAnts& a) {
                                                         a.togatherAtPointAndSplit({400, 1300});
                                                       },
                                                       true,
                                                       {400, 1300}}),
                         [](const auto& info) { return info.param.name; });

// An ant must end on one of four lines: x = -1188, x = 1188, y = 2112 or y = -1958.4. The other
// coordinate must lie on the screen, from 0 to 1919 by 1079 at most.
TEST_F(AntMovementTest, MenuWalkLeavesThroughAllFourEdges) {
  constexpr int kAnts = 40;
  std::vector<Ends> ends(kAnts);
  for (Ends& e : ends) {
    BaseAnts& ant = Walker();
    Watch(ant, e);
    ant.MenuDestinationBaseAction();
  }
  Frames(167);  // T * 0.7 is 168 frames
  for (const Ends& e : ends)
    EXPECT_EQ(e.crossed, 0);
  Frames(1);
  std::array<int, 4> edges{};  // left, right, top, bottom
  for (const Ends& e : ends) {
    ASSERT_EQ(e.crossed, 1);
    const Vec2 p = e.lastPosition;
    const bool acrossH = p.y > -1e-2f && p.y < kH - 1 + 1e-2f;
    const bool acrossW = p.x > -1e-2f && p.x < kW - 1 + 1e-2f;
    if (std::abs(p.x + kW * 1.1f) < 1e-2 && acrossH)
      ++edges[0];
    else if (std::abs(p.x - kW * 1.1f) < 1e-2 && acrossH)
      ++edges[1];
    else if (std::abs(p.y - kH * 1.1f) < 1e-2 && acrossW)
      ++edges[2];
    else if (std::abs(p.y + kH * 1.02f) < 1e-2 && acrossW)
      ++edges[3];
    else
      ADD_FAILURE() << "ended at " << p.x << ", " << p.y;
  }
  for (int count : edges)
    EXPECT_GT(count, 0);
}

// With a divisor of 0 the walks take no time, and an ant already at its meeting point has no
// direction to turn to. Positions and angles must stay finite, and both ants must still reach
// their ends.
TEST_F(AntMovementTest, ZeroSpeedDivisorAndZeroHeadingNeverPutNaNOnTheNode) {
  GlobalVariable::gameSpeedVariance = 0;
  BaseAnts& meeting = Walker({300, 400}, /*underHolder=*/false);
  BaseAnts& zigzag = Walker({700, 1000});
  // A recognisable angle, so that a lost or reset rotation shows up in the check below.
  meeting.transform().SetLocalEulerAngles({0, 0, 30});
  Ends meetingEnds, zigzagEnds;
  Watch(meeting, meetingEnds);
  Watch(zigzag, zigzagEnds);
  meeting.destination = {600, -50};
  meeting.togatherAtPointAndSplit({300, 400});  // already there: no heading
  zigzag.triangleMoveAction(false);
  // The end is tested first because the ant is destroyed when it crosses, and reading it
  // afterwards would be invalid. The cap of 10 frames stops the loop if the crossing never comes.
  while (zigzagEnds.crossed == 0 && frame < 10) {
    ASSERT_TRUE(Finite(zigzag.transform().position().xy()));
    ASSERT_TRUE(std::isfinite(Euler(zigzag).z));
    Frames(1);
  }
  EXPECT_EQ(zigzagEnds.crossed, 1) << "zero-length legs still reach the bottom";
  // The wait at the meeting point lasts 6 frames, so the checks below hold only if the zig-zag
  // ended sooner.
  ASSERT_LT(frame, 6);
  ASSERT_EQ(meetingEnds.crossed, 0);
  EXPECT_EQ(Euler(meeting).z, 30) << "a turn towards NaN keeps the rotation";
  EXPECT_EQ(meeting.transform().position().xy(), (Vec2{300, 400})) << "in its 0.1 s wait";
  Frames(10);
  EXPECT_EQ(meetingEnds.crossed, 1);
  ExpectNear(meetingEnds.lastPosition, {600, -50}, "walks of no time land at once");
}

class AntNarrowScreenTest : public AntScene {
 protected:
  AntNarrowScreenTest() : AntScene({.screenWidth = 60, .screenHeight = 100}) {}
};

// The ant is 100 wide on a screen of 60, so the width left for a draw is 60 - 100 = -40. Each of
// the 600 entries must still be finite.
TEST_F(AntNarrowScreenTest, EntryDrawsStayDefinedWhenTheAntIsWiderThanTheScreen) {
  BaseAnts& ant = Walker({30, 50}, /*underHolder=*/false);
  int wideEntries = 0;
  for (int i = 0; i < 600; ++i) {
    ant.SetPosAndGenerateMovement();
    const Vec2 p = ant.transform().position().xy();
    ASSERT_TRUE(Finite(p));
    if (ant.actionPeriod() == 2 || ant.actionPeriod() == 3) {
      // rw + a draw from the swapped range [W - rw, 0): 100 + [-40, -1].
      EXPECT_GE(p.x, 60);
      EXPECT_LE(p.x, 99);
      ++wideEntries;
    }
    h.tweens().Kill(ant.transform());
  }
  // Without this the range check could pass by never having run.
  EXPECT_GT(wideEntries, 0);
}

}  // namespace
