// The chooser rows of the selection page: what they show and store on opening, the arrows, the
// shake, and the mends for stored numbers and lists that do not fit.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "game/menus/select_elements.h"
#include "tests/game/menus/menu_test_scene.h"

namespace {

using Korvel::GamePlayType;
using Korvel::PanelId;

// Drives the background, food and music rows of the selection page and compares the picture shown
// with the number stored. The fixture loads the modes panel; a test then opens the page for one
// game type, which decides both the picture lists and the store keys. Numbers count from 1 and
// appear both in the store and at the end of the sprite name. A test seeds the store or changes a
// list before opening the page, because opening is what reads them, and closes the page before
// opening it again.
class SelectElementsTest : public MenuSceneTest {
 protected:
  SelectElementsTest() { Load(PanelId::ModesPanel); }
};

TEST_F(SelectElementsTest, OpeningWithNothingStoredShowsAndStoresTheFirstOfEachRow) {
  OpenSelection(GamePlayType::Survival);
  EXPECT_EQ(Shown(ELementType::bg), "select-survivals-bg-1");
  EXPECT_EQ(Shown(ELementType::food), "select-survivals-food-1");
  EXPECT_EQ(Shown(ELementType::music), "select-survivals-music-1");
  for (const char* key : {"survivals-bg", "survivals-food", "survivals-music"})
    EXPECT_EQ(Stored(key), 1) << key;
  // Opening for survival must not create entries for the other game type, so the kids keys have to
  // be absent, not merely 1.
  for (const char* key : {"kids-bg", "kids-food", "kids-music"})
    EXPECT_EQ(Stored(key), std::nullopt) << key;
  EXPECT_EQ(Named("RowFood").GetComponent<engine::Image>()->sprite->name, "select-row-food");
}

TEST_F(SelectElementsTest, ArrowsStepAndWrapAtBothEnds) {
  struct Case {
    int stored;
    const char* arrow;
    int expected;
  };
  // Each list holds three pictures, so left from 1 wraps to 3 and right from 3 wraps to 1. The two
  // cases from 2 take plain steps in either direction.
  for (const Case& c : {Case{1, "ButtonLeft", 3}, Case{3, "ButtonRight", 1},
                        Case{2, "ButtonRight", 3}, Case{2, "ButtonLeft", 1}}) {
    SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.stored));
    // Seeded anew for each case, so that the number left by the case before does not become the
    // starting point.
    Store("survivals-music", c.stored);
    OpenSelection(GamePlayType::Survival);
    Named("RowMusic").FindChild(c.arrow)->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Shown(ELementType::music), "select-survivals-music-" + std::to_string(c.expected));
    EXPECT_EQ(Stored("survivals-music"), c.expected);
    CloseSelection();
  }
}

TEST_F(SelectElementsTest, ATappedArrowSoundsShakesAndStoresButKeepsThePictureSize) {
  OpenSelection(GamePlayType::Survival);
  h.Step();  // the rows take the picture's centre on their first frame
  engine::Transform& picture = Picture(ELementType::bg).transform();
  const float centre = picture.position().x;
  const float y = picture.position().y;
  // Drops the events of the opening, so the counts below belong to the tap alone.
  h.ClearEvents();
  h.Tap(Named("RowBackground").FindChild("ButtonRight")->transform().position().xy());

  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"button"});
  EXPECT_EQ(Stored("survivals-bg"), 2) << "stored at once, before the start button";
  EXPECT_EQ(Shown(ELementType::bg), "select-survivals-bg-2");
  // Picture 2 is showing at the size the row got when it opened on picture 1. The reopening at the
  // end gives 200 by 200 for the same picture.
  EXPECT_EQ(picture.size(), (engine::Vec2{300, 300})) << "only opening the page resizes";
  ASSERT_EQ(h.EventsNamed("element_chosen").size(), 1u);
  EXPECT_EQ(h.EventsNamed("element_chosen")[0].Field("key"), "survivals-bg");
  EXPECT_EQ(h.EventsNamed("element_chosen")[0].Field("number"), "2");

  // These collect the furthest offset to each side of the centre. The first sample comes before
  // any step, and the 30 frames must outlast the shake, since the checks after the loop expect it
  // to be over.
  float left = 0, right = 0;
  for (int frame = 0; frame < 30; ++frame) {
    left = std::min(left, picture.position().x - centre);
    right = std::max(right, picture.position().x - centre);
    EXPECT_FLOAT_EQ(picture.position().y, y);
    h.Step();
  }
  EXPECT_NEAR(right, 10.0f, 0.01f);
  EXPECT_NEAR(left, -10.0f, 0.01f);
  EXPECT_FLOAT_EQ(picture.position().x, centre) << "the shake ends on the centre";
  EXPECT_EQ(h.tweens().Kill(picture), 0) << "and nothing is left moving it";

  // The store now holds 2, so this opening starts on picture 2 and takes that picture's own size.
  CloseSelection();
  OpenSelection(GamePlayType::Survival);
  EXPECT_EQ(picture.size(), (engine::Vec2{200, 200})) << "opening sets the native size";
}

TEST_F(SelectElementsTest, WithCalmMotionATappedArrowChangesThePictureWithoutAShake) {
  Store("CalmMotion", 1);
  OpenSelection(GamePlayType::Survival);
  h.Step();
  engine::Transform& picture = Picture(ELementType::bg).transform();
  const float centre = picture.position().x;
  h.Tap(Named("RowBackground").FindChild("ButtonRight")->transform().position().xy());
  EXPECT_EQ(Shown(ELementType::bg), "select-survivals-bg-2");
  // Looks at every frame, because a shake ends on the centre and a check at the end alone would
  // miss it.
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_FLOAT_EQ(picture.position().x, centre);
    h.Step();
  }
}

TEST_F(SelectElementsTest, SurvivalAndKidsRowsUseTheirOwnListsAndKeys) {
  OpenSelection(GamePlayType::Survival);
  Row(ELementType::bg).OnClick_ButtonLeftRight(1);
  CloseSelection();
  // Stored while the page is closed, so the kids opening below must pick it up: food starts at 3
  // while the other two rows start at 1.
  Store("kids-food", 3);

  OpenSelection(GamePlayType::Kid);
  EXPECT_EQ(Shown(ELementType::bg), "select-kids-bg-1");
  EXPECT_EQ(Shown(ELementType::food), "select-kids-food-3");
  EXPECT_EQ(Shown(ELementType::music), "select-kids-music-1");
  // The argument is the step to take: -1 from 1 wraps to 3 here, just as 1 took the survival row
  // from 1 to 2 above.
  Row(ELementType::bg).OnClick_ButtonLeftRight(-1);
  EXPECT_EQ(Stored("kids-bg"), 3);
  EXPECT_EQ(Stored("survivals-bg"), 2);
  CloseSelection();

  OpenSelection(GamePlayType::Survival);
  EXPECT_EQ(Shown(ELementType::bg), "select-survivals-bg-2");
}

TEST_F(SelectElementsTest, AStoredNumberOutsideTheListReadsAsOneWithOneWarning) {
  // With three pictures, 0 and 4 lie just outside either end. INT_MIN catches a range check that
  // first subtracts one, which would overflow.
  for (int stored : {0, -3, 4, INT_MIN}) {
    SCOPED_TRACE(stored);
    h.log().ClearCaptured();
    Store("survivals-food", stored);
    OpenSelection(GamePlayType::Survival);
    EXPECT_EQ(Shown(ELementType::food), "select-survivals-food-1");
    // The mended number is written back as well as shown.
    EXPECT_EQ(Stored("survivals-food"), 1);
    const auto warnings = h.LinesAtLeast(engine::LogLevel::kWarning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("survivals-food"), std::string::npos) << warnings[0];
    // Left from the mended 1 wraps to 3, which shows that the row counts on from 1 and not from
    // the bad number.
    Row(ELementType::food).OnClick_ButtonLeftRight(-1);
    EXPECT_EQ(Shown(ELementType::food), "select-survivals-food-3");
    CloseSelection();
  }
}

TEST_F(SelectElementsTest, AnEmptyListShowsNothingStoresNothingAndItsArrowsDoNothing) {
  // Only the survival list is emptied, and before the opening. The kids list keeps its pictures
  // for the second half of the test.
  Row(ELementType::music).SurvivalMusicList.clear();
  OpenSelection(GamePlayType::Survival);
  engine::GameObject& picture = Picture(ELementType::music).gameObject();
  EXPECT_FALSE(picture.activeSelf());
  EXPECT_EQ(Stored("survivals-music"), std::nullopt);
  h.ClearEvents();
  // Wrapping by the length of an empty list would divide by zero, so both directions are tried.
  // Neither may send an event or write a number.
  Row(ELementType::music).OnClick_ButtonLeftRight(1);
  Row(ELementType::music).OnClick_ButtonLeftRight(-1);
  EXPECT_TRUE(h.events().empty());
  EXPECT_EQ(Stored("survivals-music"), std::nullopt);
  EXPECT_EQ(Stored("survivals-bg"), 1) << "the other rows work as ever";
  CloseSelection();

  OpenSelection(GamePlayType::Kid);
  EXPECT_TRUE(picture.activeSelf()) << "a row with pictures shows again";
  EXPECT_EQ(Shown(ELementType::music), "select-kids-music-1");
}

}  // namespace
