// The shipped art and sound hold every picture and sound the game asks for, in code and in the
// scene, and the scene built from them names nothing that is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/asset_library.h"
#include "game/scene/game_scene.h"
#include "platform/testing/harness.h"
#include "tests/support/source_tree.h"
#include "tests/support/suite_assets.h"

namespace {

// Compares the names listed in these tests with the atlas, loose sprites and clips loaded from the
// shipped assets, then builds the game scene from them and expects no warnings. The loaded assets
// and the warning count taken after loading are shared by the whole suite, and the tests only read
// them. A separate test without the fixture scans the SVG files on disk.
const std::filesystem::path kAssets = testsupport::ShippedAssets();

// Loading happens once in SetUpTestSuite, before the first test, and is released after the last
// one.
class ShippedAssetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    suite_ = std::make_unique<testsupport::SuiteAssets>(kAssets, 0.25f);
    // Counted straight after loading, so LoadWithoutAWarning judges the load alone and not what
    // later tests may log.
    warnings_ = suite_->log.CountAtLeast(engine::LogLevel::kWarning);
  }
  static void TearDownTestSuite() { suite_.reset(); }
  // A fatal failure here makes gtest skip the test's body, so a missing manifest shows up as such
  // and not as a long list of missing names.
  void SetUp() override { ASSERT_TRUE(testsupport::Found(kAssets / "art" / "manifest.json")); }
  static bool Loose(const std::string& name) {
    for (const auto& s : suite_->loaded.scene.looseSprites) {
      if (s->name == name)
        return true;
    }
    return false;
  }

  static inline std::unique_ptr<testsupport::SuiteAssets> suite_;
  static inline std::size_t warnings_ = 0;
};

// Words are labels the game draws in the player's language: a picture may only hold numerals,
// and the title its letters (the game's name is the same in every language).
TEST(ShippedArtTest, NoPictureHoldsAWord) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets / "art")) {
    if (entry.path().extension() != ".svg")
      continue;
    ++files;
    std::ifstream in(entry.path());
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Visits each text element in turn; searching again from at + 1 keeps the loop from finding
    // the same one forever.
    for (std::size_t at = svg.find("<text"); at != std::string::npos;
         at = svg.find("<text", at + 1)) {
      // Takes what lies between the end of the opening tag and the next '<': <text x="5">12</text>
      // gives "12".
      const std::size_t start = svg.find('>', at) + 1;
      const std::string words = svg.substr(start, svg.find('<', start) - start);
      const bool numeral =
          words == "{{num}}" ||
          std::all_of(words.begin(), words.end(), [](char c) { return c >= '0' && c <= '9'; });
      EXPECT_TRUE(numeral || entry.path().filename() == "title.svg")
          << entry.path().filename() << " holds \"" << words << "\"";
    }
  }
  // Without this the test would pass if the folder held no SVG files.
  EXPECT_GT(files, 10);
}

TEST_F(ShippedAssetsTest, LoadWithoutAWarning) {
  EXPECT_EQ(warnings_, 0u);
}

TEST_F(ShippedAssetsTest, EveryAntPictureTheCodeAsksFor) {
  std::vector<std::string> names;
  // The spellings kids_ant_Yellow_ and kid_gaint_ant_ are part of the names; tidying them here
  // would look up different pictures.
  for (const char* kind : {"red_ant_", "red_black_ant_", "orange_ant_", "purple_ant_", "black_ant_",
                           "big_ant_", "kids_ant_red_", "kids_ant_blue_", "kids_ant_green_",
                           "kids_ant_purple_", "kids_ant_Yellow_", "kid_gaint_ant_"}) {
    for (int i = 1; i <= 4; ++i)
      names.push_back(kind + std::to_string(i));
  }
  for (int i = 1; i <= 5; ++i)
    names.push_back("giant_ant_" + std::to_string(i));
  // These numbers have gaps, so they are listed one by one instead of counted in a loop.
  for (int n : {13, 14, 15, 16, 21, 22, 23, 24, 25, 32, 34, 35, 42, 43, 46, 47, 51, 52, 59, 76}) {
    names.push_back("ants_" + std::to_string(n));
  }
  for (int i = 1; i <= 3; ++i)
    names.push_back("clock_" + std::to_string(i));
  for (const std::string& name : names) {
    // EXPECT rather than ASSERT, so one run reports every missing name.
    EXPECT_NE(suite_->loaded.scene.antAtlas->Get(name), nullptr) << name;
  }
}

TEST_F(ShippedAssetsTest, EveryLoosePictureTheCodeAsksFor) {
  std::vector<std::string> names{"ConfettiImage",    "life-bar-1", "life-bar-2",
                                 "leaderboard-card", "btn-close",  "arrow-right"};
  // Each round adds 3 backgrounds, 10 and 6 food stages and 2 counters, 21 names; three rounds and
  // the 6 above make 69. With i = 2 and stage = 10 the food name is survivals-food-2-10.
  for (int i = 1; i <= 3; ++i) {
    for (const char* prefix : {"time-bg-", "survivals-bg-", "kids-bg-"}) {
      names.push_back(prefix + std::to_string(i));
    }
    for (int stage = 1; stage <= 10; ++stage) {
      names.push_back("survivals-food-" + std::to_string(i) + "-" + std::to_string(stage));
    }
    for (int stage = 1; stage <= 6; ++stage) {
      names.push_back("kids-food-" + std::to_string(i) + "-" + std::to_string(stage));
    }
    for (const char* mode : {"survivals", "kids"})
      names.push_back("food-counter-" + std::string(mode) + "-" + std::to_string(i));
  }
  for (const std::string& name : names)
    EXPECT_TRUE(Loose(name)) << name;
}

TEST_F(ShippedAssetsTest, EverySoundTheGamePlays) {
  std::vector<std::string> names{"button", "menu-bg",         "scoreboard", "highscore",
                                 "splat1", "splat2",          "splat3",     "bite",
                                 "tiktik", "timebonusgaining"};
  for (int i = 1; i <= 3; ++i) {
    names.push_back("survivals-music-" + std::to_string(i));
    names.push_back("kids-music-" + std::to_string(i));
  }
  for (const std::string& name : names) {
    bool found = false;
    for (const auto& clip : suite_->loaded.scene.clips)
      found = found || clip->name == name;
    EXPECT_TRUE(found) << name;
  }
}

TEST_F(ShippedAssetsTest, TheSceneNamesNoMissingPicture) {
  // The harness has its own log, so warnings from loading the assets do not count here, only those
  // from building the scene.
  engine::testing::Harness h;
  BuildGameScene(h.scene(), suite_->loaded.scene);
  // Comparing the lines themselves, not their number, prints the offending warnings on failure.
  EXPECT_EQ(h.LinesAtLeast(engine::LogLevel::kWarning), std::vector<std::string>{});
}

}  // namespace
