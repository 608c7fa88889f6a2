// The giant ant: the front-half rule, the blink, its death and message, and the life bar.
#include <gtest/gtest.h>

#include "game/ants/gaint_ants.h"
#include "tests/game/ants/ant_test_scene.h"

namespace {

using ant_test::AntScene;
using ant_test::Ends;
using ant_test::SpriteName;
using engine::Vec2;

// A blink is two fades of 0.1 s: six frames each.
constexpr int kBlinkFrames = 12;

// Shared helpers for the giant ant. Giant puts one at the middle of the screen without starting a
// walk, so it stands still unless a test moves it.
class GiantAntTest : public AntScene {
 protected:
  GaintAnts& Giant(AntMode mode = AntMode::Time) {
    return Adopt<GaintAnts>(GaintAnts::Create(mode));
  }
  // Presses relative to where the ant is now, so an offset of zero is exactly its centre.
  static AntTapSummary Press(GaintAnts& giant, Vec2 offset) {
    return giant.HandleCollisionEvent(giant.transform().position().xy() + offset);
  }
  float Alpha(const GaintAnts& giant) const {
    return giant.gameObject().GetComponent<engine::FadeGroup>()->alpha;
  }
};

// A rotation and a press offset on the side the ant then faces. With no rotation the ant faces
// down the screen, so its front is at negative y; 90 degrees turns that towards positive x.
struct SideCase {
  const char* name;
  float rotation;
  Vec2 front;  // a press on the front half; its opposite is on the rear half
  friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
};

class GiantAntFrontHalfTest : public GiantAntTest,
                              public ::testing::WithParamInterface<SideCase> {};

// F front, R rear, C exactly on the centre. Every third front press counts, and rear or
// centre presses count at once without resetting the front count.
TEST_P(GiantAntFrontHalfTest, OnlyEveryThirdFrontPressCounts) {
  // The script gives four counted presses: the rear one, the third and sixth front ones, and the
  // centre one. Health therefore goes from 10 to 6. The rear press at index 1 leaves the front
  // count at 1, so the front press at index 3 is the third.
  const SideCase& c = GetParam();
  GaintAnts& giant = Giant();
  giant.transform().SetLocalEulerAngles({0, 0, c.rotation});
  const std::string presses = "FRFFFFFC";
  const std::vector<bool> counted{false, true, false, true, false, false, true, true};
  const std::vector<int> tapCounts{1, 1, 2, 0, 1, 2, 0, 0};
  float health = 10;
  for (std::size_t i = 0; i < presses.size(); ++i) {
    // Negating the front offset gives a rear press at the same distance from the centre, so only
    // the side differs.
    const Vec2 offset = presses[i] == 'F' ? c.front : presses[i] == 'R' ? c.front * -1.0f : Vec2{};
    const AntTapSummary tap = Press(giant, offset);
    EXPECT_EQ(tap.isTapped, counted[i]) << "press " << i;
    EXPECT_FALSE(tap.isKilled);
    EXPECT_EQ(giant.TapCount(), tapCounts[i]) << "press " << i;
    if (counted[i])
      health -= 1;
    EXPECT_EQ(giant.Health_(), health);
    EXPECT_FLOAT_EQ(giant.progressBar()->fillAmount, health / 10) << "press " << i;
    EXPECT_EQ(giant.currentStateOfAnt, AntState::kAntHitted) << "every press blinks";
    // Lets the blink finish, since a press during it is ignored and would put the script out of
    // step.
    Frames(kBlinkFrames);
  }
  // Presses that do not count still make a sound, so there are eight voices for four points of
  // health lost.
  EXPECT_EQ(Voices("splat1"), static_cast<int>(presses.size()));
}

INSTANTIATE_TEST_SUITE_P(Rotations, GiantAntFrontHalfTest,
                         ::testing::Values(SideCase{"FacingDown", 0, {0, -60}},
                                           SideCase{"FacingUp", 180, {0, 60}},
                                           SideCase{"FacingRight", 90, {60, 0}},
                                           SideCase{"Diagonal", -45, {-40, -45}}),
                         [](const auto& info) { return info.param.name; });

// The first press is on the front, so it adds to the front count without costing health. The
// second is on the rear, which would cost one health if the blink did not block it.
TEST_F(GiantAntTest, PressesDuringTheBlinkAreIgnoredAndSilent) {
  GaintAnts& giant = Giant();
  EXPECT_EQ(giant.currentStateOfAnt, AntState::kAntIdle);
  // The 200 x 300 rect has a hit radius of about 180, so a press 400 away misses and starts no
  // blink.
  EXPECT_FALSE(Press(giant, {0, 400}).isTapped) << "outside the circle";
  EXPECT_EQ(Voices("splat1"), 0);

  Press(giant, {0, -60});
  const AntTapSummary during = Press(giant, {0, 60});
  EXPECT_FALSE(during.isTapped);
  EXPECT_EQ(during.antType, AntType::GIANT_ANTS);
  EXPECT_EQ(giant.Health_(), 10);
  EXPECT_EQ(giant.TapCount(), 1);
  EXPECT_EQ(Voices("splat1"), 1);

  // The end of the first fade, where alpha is at its lowest, 0.6; the second fade brings it back
  // to 1.
  Frames(6);
  EXPECT_FLOAT_EQ(Alpha(giant), 0.6f);
  // Five more frames reach frame 11 of 12, the last one in which a press is still ignored.
  Frames(kBlinkFrames - 7);
  EXPECT_EQ(giant.currentStateOfAnt, AntState::kAntHitted);
  EXPECT_FALSE(Press(giant, {0, 60}).isTapped);
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(giant), 1.0f);
  // After a blink the ant is in the walking state, even though it was idle before the first press.
  EXPECT_EQ(giant.currentStateOfAnt, AntState::kAntWalking);
  EXPECT_TRUE(Press(giant, {0, 60}).isTapped);
  EXPECT_EQ(Voices("splat1"), 2);
}

// The look and the numbers of one kind of giant. The death picture is the one that follows the
// walking run in the atlas, so it must not appear in that run.
struct GiantCase {
  const char* name;
  AntMode mode;
  int lives;
  int points;
  const char* first;
  std::vector<std::string> run;
  const char* death;
  friend void PrintTo(const GiantCase& c, std::ostream* os) { *os << c.name; }
};

class GiantAntLookTest : public GiantAntTest, public ::testing::WithParamInterface<GiantCase> {};

// Presses on the rear half until the ant dies, so that each press costs one life and none is spent
// on the front count. The normal giant takes 10 presses of 200 points, 2000 in all; the kids'
// giant takes 5 of 1000, 5000 in all.
TEST_P(GiantAntLookTest, DiesOnItsLastCountedPressWithSmash) {
  const GiantCase& c = GetParam();
  GaintAnts& giant = Giant(c.mode);
  EXPECT_EQ(giant.gameObject().name(), "GIANT_ANTS");
  EXPECT_EQ(giant.Speed_(), 1600);
  EXPECT_EQ(giant.Lives_(), c.lives);
  EXPECT_EQ(SpriteName(*giant.gameObject().GetComponent<engine::Image>()), c.first);
  EXPECT_EQ(*giant.animator->current()->frames, c.run);
  // Calling this on a finished ant must not change its picture, whichever mode it was created in.
  giant.ChangeToKidAnt();
  EXPECT_EQ(SpriteName(*giant.gameObject().GetComponent<engine::Image>()), c.first);

  Ends ends;
  Watch(giant, ends);
  int score = 0;
  for (int i = 1; i <= c.lives; ++i) {
    const AntTapSummary tap = Press(giant, {0, 60});
    ASSERT_TRUE(tap.isTapped);
    score += giant.Points_();
    EXPECT_EQ(tap.isKilled, i == c.lives);
    // The last press shows the word in place of the points, but those points are still added to
    // the score.
    EXPECT_EQ(giant.GetMessage(), i == c.lives ? "SMASH" : "+" + std::to_string(c.points));
    // The killing press needs no wait, because no further press follows and the death fade takes
    // over.
    if (!tap.isKilled)
      Frames(kBlinkFrames);
  }
  EXPECT_EQ(score, c.lives * c.points);
  EXPECT_FALSE(giant.animator->isPlaying());
  // A Ref is kept because the bar is destroyed with the ant, and a plain pointer could not show
  // that.
  engine::Ref<engine::Image> bar = engine::MakeRef(giant.progressBar());
  giant.OnKilled();
  EXPECT_EQ(SpriteName(*giant.gameObject().GetComponent<engine::Image>()), c.death);
  // The 0.1 s wait and the 0.5 s fade make 36 frames.
  Frames(36);
  EXPECT_EQ(ends.killed, 1);
  EXPECT_FALSE(bar) << "the life bar goes with the ant";
}

INSTANTIATE_TEST_SUITE_P(
    Looks, GiantAntLookTest,
    ::testing::Values(GiantCase{"Normal",
                                AntMode::Survival,
                                10,
                                200,
                                "giant_ant_1",
                                {"giant_ant_1", "giant_ant_2", "giant_ant_3", "giant_ant_4"},
                                "giant_ant_5"},
                      GiantCase{"Kids",
                                AntMode::Kid,
                                5,
                                1000,
                                "kid_gaint_ant_1",
                                {"kid_gaint_ant_1", "kid_gaint_ant_2", "kid_gaint_ant_3"},
                                "kid_gaint_ant_4"}),
    [](const auto& info) { return info.param.name; });

class GiantAntLifeBarTest : public GiantAntTest, public ::testing::WithParamInterface<float> {};

// The bar's place comes from the fresh 100 x 100 rect the ant has before it is sized.
TEST_P(GiantAntLifeBarTest, SitsAboveTheCentreScaledByTheSpriteScale) {
  // The sprite scale applies to the bar's offset as well as to its size. At scale 2 the back is
  // 240 x 48, the fill is 220 x 32, and both sit at (-10, 140) from the ant's centre.
  const float s = GetParam();
  GlobalVariable::scaleFactor = s;
  GaintAnts& giant = Giant();
  ASSERT_EQ(giant.gameObject().childCount(), 2u);
  // The order matters: the back is the first child and the fill the second, so the fill is drawn
  // over it.
  const struct {
    const char* sprite;
    Vec2 native;
  } bars[] = {{"life-bar-1", ant_test::kBarBackSize}, {"life-bar-2", ant_test::kBarFillSize}};
  for (std::size_t i = 0; i < 2; ++i) {
    const engine::GameObject& bar = *giant.gameObject().child(i);
    const engine::Image& image = *bar.GetComponent<engine::Image>();
    EXPECT_EQ(SpriteName(image), bars[i].sprite);
    // The bar takes no part in raycasts, so it cannot catch a press meant for what lies under it.
    EXPECT_FALSE(image.raycastTarget);
    EXPECT_EQ(bar.transform().size(), bars[i].native * s);
    EXPECT_NEAR(bar.transform().localPosition().x, -5 * s, 1e-4);
    EXPECT_NEAR(bar.transform().localPosition().y, 70 * s, 1e-4);
  }
  const engine::Image* fill = giant.progressBar();
  // progressBar must return the fill and not the back, since its fillAmount is what shows the
  // remaining health.
  ASSERT_EQ(fill, giant.gameObject().child(1)->GetComponent<engine::Image>());
  EXPECT_EQ(fill->type, engine::ImageType::kFilled);
  EXPECT_EQ(fill->fillMethod, engine::FillMethod::kVertical);
  EXPECT_EQ(fill->fillAmount, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(SpriteScales, GiantAntLifeBarTest, ::testing::Values(1.0f, 2.0f));

}  // namespace
