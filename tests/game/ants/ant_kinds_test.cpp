// The ordinary kinds, the big ant and the random draw: statistics, looks and run animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/ants/big_ants.h"
#include "game/ants/ordinary_ants.h"
#include "game/shell/enum_names.h"
#include "tests/game/ants/ant_test_scene.h"

namespace {

using ant_test::AntScene;
using AntKindsTest = AntScene;
using ant_test::Ends;
using ant_test::FitsChance;
using ant_test::SpriteName;
using Names = std::vector<std::string>;

using Maker = engine::GameObject& (*)(AntMode);

// Reads the picture from the Image component on the ant's own object, so a test sees what is on
// display and not what the ant's fields promise. The component is dereferenced unchecked, so the
// ant must have one.
std::string Shown(const BaseAnts& ant) {
  return SpriteName(*ant.gameObject().GetComponent<engine::Image>());
}

// Takes the frames from the animation now playing, not from runAnimationSeq, so the tests can
// compare the two. With nothing playing, or an animation without frames, it gives an empty list,
// and the comparison fails instead of the test crashing. The animator itself must not be null.
Names RunFrames(const BaseAnts& ant) {
  const auto& current = ant.animator->current();
  return current && current->frames ? *current->frames : Names{};
}

// One expected ant per row. `first` is the picture shown straight after creation, before any frame
// has run, and `death` is compared as a name only. PrintTo gives GoogleTest the row's name to
// print in place of the raw bytes of the struct.
struct KindCase {
  const char* name;
  Maker create;
  AntMode mode;
  AntType type;
  int points;
  float speed;
  const char* first;
  Names run;
  const char* death;
  friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

// Joins the scene with the row, and GoogleTest builds a new fixture for each row, so no ant
// carries over from one kind to the next.
class OrdinaryAntKindTest : public AntScene, public ::testing::WithParamInterface<KindCase> {};

// No frame runs between creation and the checks, so the ant must have its look and be running as
// soon as Create returns.
TEST_P(OrdinaryAntKindTest, HasItsStatisticsAndLookAndRuns) {
  const KindCase& c = GetParam();
  engine::GameObject& object = c.create(c.mode);
  const BaseAnts& ant = *object.GetComponent<BaseAnts>();
  EXPECT_EQ(object.name(), EnumName(c.type));
  EXPECT_EQ(ant.Type_(), c.type);
  EXPECT_EQ(ant.Points_(), c.points);
  // The message is derived from the points: 100 gives "+100", and the Multicolor row's 200 gives
  // "+200".
  EXPECT_EQ(ant.GetMessage(), "+" + std::to_string(c.points));
  EXPECT_EQ(ant.Speed_(), c.speed);
  EXPECT_EQ(ant.Health_(), 1);
  EXPECT_EQ(ant.Lives_(), 1);
  EXPECT_EQ(ant.Damage_(), 1);
  EXPECT_EQ(Shown(ant), c.first);
  EXPECT_EQ(ant.deathAnimName, c.death);
  EXPECT_EQ(*ant.runAnimationSeq, c.run);
  EXPECT_FALSE(object.GetComponent<engine::Image>()->raycastTarget);
  // An assertion and not an expectation, because the lines after it dereference the animator.
  ASSERT_NE(ant.animator, nullptr);
  EXPECT_TRUE(ant.animator->isPlaying());
  // The list held by the ant was compared above; this compares the one the animator really plays,
  // which could differ if the sequence were set without restarting the animation.
  EXPECT_EQ(RunFrames(ant), c.run);
  EXPECT_EQ(ant.animator->current()->speed, GlobalVariable::antAnimationSpeed);
  EXPECT_TRUE(ant.animator->current()->loop);
}

// Kid rows expect a speed of 800 against 400 elsewhere, and Multicolor drops from 200 points to
// 100 there. The lambda turns the row name into part of the test name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OrdinaryAntKindTest,
    ::testing::Values(KindCase{"Red",
                               &RedAnts::Create,
                               AntMode::Time,
                               AntType::RED_ANTS,
                               100,
                               400,
                               "red_ant_1",
                               {"red_ant_1", "red_ant_2", "red_ant_3"},
                               "red_ant_4"},
                      KindCase{"RedKids",
                               &RedAnts::Create,
                               AntMode::Kid,
                               AntType::RED_ANTS,
                               100,
                               800,
                               "kids_ant_red_1",
                               {"kids_ant_red_1", "kids_ant_red_2", "kids_ant_red_3"},
                               "kids_ant_red_4"},
                      KindCase{"Multicolor",
                               &MulticolorBlueAnts::Create,
                               AntMode::Survival,
                               AntType::MULTICOLOR_ANTS,
                               200,
                               400,
                               "red_black_ant_1",
                               {"red_black_ant_1", "red_black_ant_2", "red_black_ant_3"},
                               "red_black_ant_4"},
                      KindCase{"MulticolorKids",
                               &MulticolorBlueAnts::Create,
                               AntMode::Kid,
                               AntType::MULTICOLOR_ANTS,
                               100,
                               800,
                               "kids_ant_blue_1",
                               {"kids_ant_blue_1", "kids_ant_blue_2", "kids_ant_blue_3"},
                               "kids_ant_blue_4"},
                      KindCase{"Orange",
                               &OragneGreenAnts::Create,
                               AntMode::Time,
                               AntType::ORANGE_ANTS,
                               100,
                               400,
                               "orange_ant_1",
                               {"orange_ant_1", "orange_ant_2", "orange_ant_3"},
                               "orange_ant_4"},
                      KindCase{"OrangeKids",
                               &OragneGreenAnts::Create,
                               AntMode::Kid,
                               AntType::ORANGE_ANTS,
                               100,
                               800,
                               "kids_ant_green_1",
                               {"kids_ant_green_1", "kids_ant_green_2", "kids_ant_green_3"},
                               "kids_ant_green_4"},
                      KindCase{"Purple",
                               &PurpleAnts::Create,
                               AntMode::Time,
                               AntType::PURPLE_ANTS,
                               100,
                               400,
                               "purple_ant_1",
                               {"purple_ant_1", "purple_ant_2", "purple_ant_3"},
                               "purple_ant_4"},
                      KindCase{"PurpleKids",
                               &PurpleAnts::Create,
                               AntMode::Kid,
                               AntType::PURPLE_ANTS,
                               100,
                               800,
                               "kids_ant_purple_1",
                               {"kids_ant_purple_1", "kids_ant_purple_2", "kids_ant_purple_3"},
                               "kids_ant_purple_4"},
                      KindCase{"Black",
                               &BlackYellowAnts::Create,
                               AntMode::Time,
                               AntType::BLACK_ANTS,
                               100,
                               400,
                               "black_ant_1",
                               {"black_ant_1", "black_ant_2", "black_ant_3"},
                               "black_ant_4"},
                      KindCase{"BlackKids",
                               &BlackYellowAnts::Create,
                               AntMode::Kid,
                               AntType::BLACK_ANTS,
                               100,
                               800,
                               "kids_ant_Yellow_1",
                               {"kids_ant_Yellow_1", "kids_ant_Yellow_2", "kids_ant_Yellow_3"},
                               "kids_ant_Yellow_4"}),
    [](const auto& info) { return info.param.name; });

// Speed_ works inversely to pace: 800 walks half as fast as 400. Both ants have 800 units to go,
// straight down. In 240 frames the kids ant covers 400, from 1000 to 600, so the normal one at
// twice that pace has just covered its 800 and crossed.
TEST_F(AntKindsTest, KidsLookAntWalksAtHalfThePace) {
  BaseAnts& normal = Adopt<RedAnts>(RedAnts::Create(AntMode::Time), {300, 1000});
  BaseAnts& kids = Adopt<RedAnts>(RedAnts::Create(AntMode::Kid), {700, 1000});
  Ends normalEnds, kidsEnds;
  // Watching starts before either ant moves, so that no crossing is missed.
  Watch(normal, normalEnds);
  Watch(kids, kidsEnds);
  normal.destination = {300, 200};
  kids.destination = {700, 200};
  normal.destinationBaseAction();
  kids.destinationBaseAction();
  Frames(240);
  EXPECT_EQ(normalEnds.crossed, 1);
  // Stops here if the kids ant has crossed already, since its position is meaningful only while it
  // is still walking.
  ASSERT_EQ(kidsEnds.crossed, 0);
  // The tolerance leaves room for rounding that adds up over 240 small steps.
  EXPECT_NEAR(kids.transform().position().y, 600, 1e-2);
}

// Needs no mode, type or points, since these ants are all created in Time mode and only their
// pictures change. `first` need not be run[0]: Red shows ants_46, its second frame.
struct LookCase {
  const char* name;
  Maker create;
  const char* first;
  Names run;
  const char* death;
  friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

class AntAlternativeLookTest : public AntScene, public ::testing::WithParamInterface<LookCase> {};

// Covers the change of look on an ant that already exists, as opposed to one created in Kid mode.
// The speed is noted beforehand because the change must leave it alone, whereas creation in Kid
// mode gives 800.
TEST_P(AntAlternativeLookTest, SwitchesPicturesAndKeepsRunning) {
  const LookCase& c = GetParam();
  BaseAnts& ant = Adopt<BaseAnts>(c.create(AntMode::Time));
  const float speed = ant.Speed_();
  ant.ChangeToKidAnt();
  EXPECT_EQ(Shown(ant), c.first);
  EXPECT_EQ(ant.deathAnimName, c.death);
  EXPECT_EQ(*ant.runAnimationSeq, c.run);
  // Checked besides runAnimationSeq because the animator must switch to the new frames too, or the
  // old pictures would come back with the next frame.
  EXPECT_EQ(RunFrames(ant), c.run);
  EXPECT_EQ(std::count_if(ant.animator->animations.begin(), ant.animator->animations.end(),
                          [](const auto& a) { return a.name == "run"; }),
            1)
      << "the run sequence is replaced, not added";
  EXPECT_EQ(ant.Speed_(), speed);
  Frames(6);  // one frame time at the animation speed
  EXPECT_EQ(Shown(ant), c.run[1]);
  // Kills the ant directly, without a tap; the new death picture must show at once, with no frame
  // run in between.
  ant.OnKilled();
  EXPECT_EQ(Shown(ant), c.death);
}

// Only Multicolor starts on run[0], so its picture visibly moves from ants_43 to ants_51 after the
// six frames; the other rows start on run[1] and show that same picture then.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AntAlternativeLookTest,
    ::testing::Values(
        LookCase{"Red", &RedAnts::Create, "ants_46", {"ants_23", "ants_46", "ants_47"}, "ants_32"},
        LookCase{"Multicolor",
                 &MulticolorBlueAnts::Create,
                 "ants_43",
                 {"ants_43", "ants_51", "ants_52"},
                 "ants_13"},
        LookCase{"Orange",
                 &OragneGreenAnts::Create,
                 "ants_59",
                 {"ants_35", "ants_59", "ants_76"},
                 "ants_25"},
        LookCase{
            "Purple", &PurpleAnts::Create, "ants_34", {"ants_22", "ants_34", "ants_42"}, "ants_21"},
        LookCase{"Black",
                 &BlackYellowAnts::Create,
                 "ants_16",
                 {"ants_15", "ants_16", "ants_24"},
                 "ants_14"}),
    [](const auto& info) { return info.param.name; });

// The big ant differs from the ordinary kinds: its run frames play although runAnimationSeq is
// empty, and ChangeToKidAnt leaves its picture as it was.
TEST_F(AntKindsTest, BigAntTakesThreeTapsWorth100And100And300) {
  engine::GameObject& object = BigAnts::Create();
  BaseAnts& ant = Adopt<BigAnts>(object);
  EXPECT_EQ(object.name(), "BIG_ANTS");
  EXPECT_EQ(ant.Speed_(), 800);
  EXPECT_EQ(Shown(ant), "big_ant_1");
  EXPECT_EQ(RunFrames(ant), (Names{"big_ant_1", "big_ant_2", "big_ant_3"}));
  EXPECT_TRUE(ant.runAnimationSeq->empty());
  EXPECT_EQ(ant.deathAnimName, "big_ant_4");
  ant.ChangeToKidAnt();
  EXPECT_EQ(Shown(ant), "big_ant_1") << "one look only";

  int score = 0;
  std::vector<bool> kills;
  for (int i = 0; i < 3; ++i) {
    // Points_ is read after the tap because the tap can change it: the total is 100 + 100 + 300 =
    // 500, and the ant is left at 300 with the matching message.
    const AntTapSummary tap = ant.HandleCollisionEvent({540, 960});
    ASSERT_TRUE(tap.isTapped);
    EXPECT_EQ(tap.antType, AntType::BIG_ANTS);
    kills.push_back(tap.isKilled);
    score += ant.Points_();
  }
  EXPECT_EQ(kills, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(score, 500);
  EXPECT_EQ(ant.Points_(), 300);
  EXPECT_EQ(ant.GetMessage(), "+300");
  // One splat per tap, not just for the kill; no frame runs between the taps, so the three voices
  // are counted together.
  EXPECT_EQ(Voices("splat2"), 3);
  EXPECT_FALSE(ant.animator->isPlaying());
}

struct DrawCase {
  const char* name;
  bool bigIncluded;
  AntMode mode;
  friend void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }
};

class RandomAntTest : public AntScene, public ::testing::WithParamInterface<DrawCase> {};

// No frame runs inside the loop, so Shown still sees the picture given at creation. With 1200
// draws an even share is 200 for six kinds or 240 for five, and FitsChance decides whether a count
// is close enough to it.
TEST_P(RandomAntTest, DrawsEachAllowedKindEvenly) {
  const DrawCase& c = GetParam();
  constexpr int kDraws = 1200;
  std::map<AntType, int> counts;
  int kidsLooks = 0;
  for (int i = 0; i < kDraws; ++i) {
    engine::GameObject& object = BaseAnts::GenerateRandomAnt(c.bigIncluded, c.mode);
    BaseAnts& ant = *object.GetComponent<BaseAnts>();
    ASSERT_EQ(object.name(), EnumName(ant.Type_()));
    ++counts[ant.Type_()];
    kidsLooks += Shown(ant).starts_with("kids_ant_") ? 1 : 0;
    ant.RemoveAnt();
  }
  Frames(1);
  const int kinds = c.bigIncluded ? 6 : 5;
  // A kind that was never drawn has no entry in the map, so the loop below would pass over it; the
  // size check catches that.
  EXPECT_EQ(counts.size(), static_cast<std::size_t>(kinds));
  EXPECT_EQ(counts.count(AntType::BIG_ANTS), c.bigIncluded ? 1u : 0u);
  for (const auto& [type, count] : counts)
    EXPECT_TRUE(FitsChance(count, kDraws, 1.0 / kinds)) << EnumName(type);
  // Kid mode must give the kids look on every draw and Time mode on none. This relies on Kid rows
  // leaving out the big ant, whose only look is big_ant_1 and would not be counted.
  EXPECT_EQ(kidsLooks, c.mode == AntMode::Kid ? kDraws : 0);
}

// GamePlay and HomePanel share a mode and differ only in whether the big ant may be drawn, which
// separates the effect of that flag from that of the mode.
INSTANTIATE_TEST_SUITE_P(Draws, RandomAntTest,
                         ::testing::Values(DrawCase{"GamePlay", true, AntMode::Time},
                                           DrawCase{"KidsGame", false, AntMode::Kid},
                                           DrawCase{"HomePanel", false, AntMode::Time}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
