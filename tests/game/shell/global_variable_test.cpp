// The heading angle, the tuning values, the result records and the enumeration values.
#include <gtest/gtest.h>

#include <cmath>

#include "game/shell/ant_tap_summary.h"
#include "game/shell/enum_names.h"
#include "game/shell/global_variable.h"

namespace {

// Pins down plain values of the shell code without starting an engine: the heading angle over a
// table of vectors, the tuning values after a reset, one result record and the numbers and names
// of the enumerations. GlobalVariable is static state shared by the whole process, so its test
// first moves some values away and ends with them reset.
struct AngleCase {
  float x, y, expected;
};

class GetAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(GetAngleTest, TurnsAnUpFacingSpriteAlongTheVector) {
  const AngleCase& c = GetParam();
  // Angles are compared as plain numbers, not modulo 360: (1, -1) has to give 225, and -135 would
  // fail although it points the same way.
  EXPECT_NEAR(GlobalVariable::GetAngle(c.x, c.y), c.expected, 1e-4) << c.x << ", " << c.y;
}

// Up is 0 and angles grow counterclockwise, so left is 90 and right is -90. In the last row
// atan(0.375 / 0.313) is about 50.149 degrees to the left of up.
INSTANTIATE_TEST_SUITE_P(Table, GetAngleTest,
                         ::testing::Values(AngleCase{0, 1, 0}, AngleCase{1, 1, -45},
                                           AngleCase{-1, 1, 45}, AngleCase{0, -1, 180},
                                           AngleCase{1, -1, 225}, AngleCase{-1, -1, 135},
                                           AngleCase{1, 0, -90}, AngleCase{-1, 0, 90},
                                           AngleCase{-0.375f, 0.313f, 50.1494f}));

TEST(GetAngleTest, ZeroVectorIsNotANumber) {
  // Not a number spreads through later arithmetic, so a caller has to rule out the zero vector
  // before it uses the angle.
  EXPECT_TRUE(std::isnan(GlobalVariable::GetAngle(0, 0)));
}

TEST(GlobalVariableTest, StartValues) {
  // Both values are moved off their start values first, so the checks below prove that the reset
  // restores them.
  GlobalVariable::gameSpeedVariance = 250.0f;
  GlobalVariable::currentGameType = Korvel::GamePlayType::Kid;
  GlobalVariable::ResetToStartValues();
  EXPECT_EQ(GlobalVariable::SpeedFactor(), 1.0f);
  EXPECT_EQ(GlobalVariable::scaleFactor, 1.0f);
  EXPECT_EQ(GlobalVariable::normalAntSpeed, 400.0f);
  EXPECT_EQ(GlobalVariable::antAnimationSpeed, 0.45f);
  EXPECT_EQ(GlobalVariable::gameSpeedVariance, 0.0f);
  EXPECT_EQ(GlobalVariable::currentGameType, Korvel::GamePlayType::Time);
}

TEST(ResultRecordsTest, KeepTheirFieldsInOrder) {
  const AntTapSummary tap(true, false, AntType::BIG_ANTS);
  EXPECT_TRUE(tap.isTapped);
  EXPECT_FALSE(tap.isKilled);
  EXPECT_EQ(tap.antType, AntType::BIG_ANTS);
}

template <class E>
int V(E e) {
  return static_cast<int>(e);
}

TEST(EnumerationTest, ValuesAreThoseStoredFilesAndLogsUse) {
  // Members with implicit values take their number from their position, so inserting one ahead of
  // those listed here shifts them and fails the test.
  EXPECT_EQ(V(AntType::RED_ANTS), 1000);
  EXPECT_EQ(V(AntType::GIANT_ANTS), 1006);
  EXPECT_EQ(V(AntState::kInActive), 5);
  EXPECT_EQ(V(AntAction::waveAction), 5);
  EXPECT_EQ(V(AntMode::Kid), 2);
  EXPECT_EQ(V(AntKilledType::ByTap), 1);
  EXPECT_EQ(V(CurrentStateOfGame::kGameOver), 4);
  EXPECT_EQ(V(AntActivitySequence::KAllAntSequence), 2);
  EXPECT_EQ(V(MessageType::GameOver), 6);
  EXPECT_EQ(V(GameOverType::KIDS), 2);
  EXPECT_EQ(V(HomePanelBtnType::ButtonShare), 1);
  EXPECT_EQ(V(HomePanelBtnType::ButtonSettings), 3);
  EXPECT_EQ(V(HomePanelBtnType::ButtonBack), 8);
  EXPECT_EQ(V(ELementType::music), 2);
  EXPECT_EQ(V(Korvel::GamePlayType::Kid), 2);
  // The panel ids run from 0 to 10 without a gap, and their names read back.
  for (int id = 0; id <= 10; ++id) {
    const auto panel = static_cast<Korvel::PanelId>(id);
    EXPECT_EQ(PanelIdFromName(EnumName(panel)), panel) << id;
  }
  EXPECT_EQ(EnumName(Korvel::PanelId::Credit), "Credit");
  EXPECT_EQ(EnumName(AntType::MULTICOLOR_ANTS), "MULTICOLOR_ANTS");
  // An unknown name gives an empty optional rather than some default panel.
  EXPECT_EQ(PanelIdFromName("NoSuchPanel"), std::nullopt);
}

}  // namespace
