// The settings files: the shipped ones, missing and bad files, and values read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/shell/game_settings.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/testing/harness.h"
#include "tests/support/source_tree.h"

namespace {

// Checks how three JSON files become one GameSettings. Tests write files into a config folder
// under the harness's data folder, load it, and compare both the values and the lines caught by
// the harness's log. A missing or bad file costs one error line and falls back to its defaults
// without touching the other files, while an interval out of range is held to its bounds with a
// warning. The log keeps its lines between loads, so loops clear it before each one.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() : folder(h.dataFolder() / "config") {
    std::filesystem::create_directories(folder);
  }
  // The writer returns an error that is false on success. A failed ASSERT leaves only this helper,
  // not the test that called it.
  void Write(const char* name, const std::string& text) {
    ASSERT_FALSE(engine::WriteFileAtomically(folder / name, text));
  }
  // Warnings are below this level and are not counted; the interval test asks for them itself.
  std::vector<std::string> Errors() { return h.LinesAtLeast(engine::LogLevel::kError); }

  // Must stand before `folder`, whose initializer asks it for the data folder; members are built
  // in the order they are declared.
  engine::testing::Harness h;
  std::filesystem::path folder;
};

// Checks the values a bad file could have changed. The advertising is optional and is absent when
// its file is missing or bad, so its defaults are compared only when it is there.
void ExpectDefaults(const GameSettings& s) {
  const GameSettings d;
  EXPECT_EQ(s.shareLink, d.shareLink);
  EXPECT_EQ(s.AdShowAfterGamePlayCount, 3);
  EXPECT_EQ(s.environment, "production");
  EXPECT_FALSE(s.showOutsideButtons);
  if (s.advertising) {
    EXPECT_EQ(s.advertising->bannerAdPosition, "top");
    EXPECT_EQ(s.advertising->bannerReloadInterval, 5.0f);
  }
  EXPECT_EQ(s.leaderboards.leaderboard_kids_mode, d.leaderboards.leaderboard_kids_mode);
}

TEST_F(SettingsTest, TheShippedFilesLoadWithoutComplaint) {
  const auto config = testsupport::ShippedAssets() / "config";
  // Missing files would also give a count of 3 and "production", so the values below prove little
  // unless the file was really found.
  ASSERT_TRUE(testsupport::Found(config / "game.json"));
  const GameSettings s = LoadGameSettings(config, h.log());
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(s.AdShowAfterGamePlayCount, 3);
  EXPECT_EQ(s.environment, "production");
  EXPECT_EQ(s.leaderboards.leaderboard_time_mode.size(), 18u);
  EXPECT_TRUE(s.advertising);
}

TEST_F(SettingsTest, MissingFilesGiveTheDefaultsAndOneLineEach) {
  const GameSettings s = LoadGameSettings(folder, h.log());
  ExpectDefaults(s);
  EXPECT_FALSE(s.advertising) << "no asset: the advertising runs in test mode";
  const auto errors = Errors();
  // The errors come in the order the files are loaded: game, advertising, leaderboards. The size
  // is asserted before they are indexed.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("game.json"), std::string::npos);
  EXPECT_NE(errors[1].find("advertising.json"), std::string::npos);
  EXPECT_NE(errors[1].find("test mode"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("leaderboards.json"), std::string::npos);
}

TEST_F(SettingsTest, ABadFileGivesOneLineNamingItAndItsDefaults) {
  struct Case {
    const char* file;
    const char* text;
  };
  // Rows range from text that isn't JSON, through a root that isn't an object, to values of the
  // wrong type or outside what the key allows. The last row gives two modes the same id, each fine
  // on its own.
  const Case cases[] = {
      {"game.json", "{ not json"},
      {"game.json", "[3]"},
      {"game.json", R"({"AdShowAfterGamePlayCount": "3", "environment": "staging"})"},
      {"game.json", R"({"AdShowAfterGamePlayCount": 2.5})"},
      {"game.json", R"({"storeWebAddress": "file:///etc/passwd"})"},
      {"game.json", R"({"appServicesDependencyStatus": "Fine"})"},
      {"advertising.json", R"({"bannerAdPosition": "middle"})"},
      {"advertising.json", R"({"bannerReloadInterval": "soon"})"},
      {"advertising.json", R"({"isTestMode": 1})"},
      {"leaderboards.json", R"({"leaderboard_time_mode": "short"})"},
      {"leaderboards.json", R"({"leaderboard_time_mode": 42})"},
      {"leaderboards.json", R"({"leaderboard_time_mode": "CgkI../../etc/pass"})"},
      {"leaderboards.json", R"({"leaderboard_kids_mode": "CgkIquibzy0time00A"})"},
      {"leaderboards.json", R"({"leaderboard_time_mode": "ABCDEFGHIJKLMNOPQR",
                                "leaderboard_survival_mode": "ABCDEFGHIJKLMNOPQR"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // An empty object is a good file with every key left out. Writing all three first means only
    // the row's own file can complain; a missing one would add its own error line.
    Write("game.json", "{}");
    Write("advertising.json", "{}");
    Write("leaderboards.json", "{}");
    Write(c.file, c.text);
    h.log().ClearCaptured();
    const GameSettings s = LoadGameSettings(folder, h.log());
    ExpectDefaults(s);
    // A bad advertising.json leaves no value at all, whereas "{}" gives one filled with defaults.
    EXPECT_EQ(s.advertising.has_value(), std::string_view(c.file) != "advertising.json");
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
  }
}

TEST_F(SettingsTest, TwoModesOnOneLeaderboardAreRefusedNamingTheFileAndBothKeys) {
  // Only the survival key is written. The clash is with the default id of the kids mode, so ids
  // are compared after the left-out keys have been filled in, and the error names a key the file
  // doesn't hold.
  Write("leaderboards.json", R"({"leaderboard_survival_mode": "CgkIquibzy0kids00C"})");
  const GameSettings s = LoadGameSettings(folder, h.log());
  EXPECT_EQ(s.leaderboards.leaderboard_survival_mode, GPGSIds::kDefaultSurvivalMode);
  // The other two files are missing here and log their errors first, so the leaderboards' line is
  // the last.
  const std::string error = Errors().back();
  EXPECT_NE(error.find((folder / "leaderboards.json").string()), std::string::npos) << error;
  EXPECT_NE(error.find("\"leaderboard_survival_mode\" and \"leaderboard_kids_mode\""),
            std::string::npos)
      << error;
}

TEST_F(SettingsTest, ReloadIntervalsAreHeldBetweenASecondAndAnHourWithAWarning) {
  struct Case {
    const char* value;
    float held;
  };
  // 1e308 fits a double but is far past the range of a float, and it must still end at 3600 like
  // 7200 does. Zero and negative values rise to 1.
  const Case cases[] = {{"1e308", 3600.0f}, {"7200", 3600.0f}, {"0", 1.0f}, {"-1", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The value is pasted in without quotes, so the file holds a number: 7200 gives
    // {"bannerReloadInterval": 7200, "interestitialReloadInterval": 7200}.
    Write("advertising.json", std::string(R"({"bannerReloadInterval": )") + c.value +
                                  R"(, "interestitialReloadInterval": )" + c.value + "}");
    h.log().ClearCaptured();
    const GameSettings s = LoadGameSettings(folder, h.log());
    ASSERT_TRUE(s.advertising);
    EXPECT_EQ(s.advertising->bannerReloadInterval, c.held);
    EXPECT_EQ(s.advertising->interestitialReloadInterval, c.held);
    const auto warnings = h.LinesAtLeast(engine::LogLevel::kWarning);
    // One warning for each of the two keys. The list also holds the errors about the two missing
    // files, so lines are picked by the file name and by "held to".
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& line) {
                              return line.find("advertising.json") != std::string::npos &&
                                     line.find("held to") != std::string::npos;
                            }),
              2);
  }
}

TEST_F(SettingsTest, ValuesAreReadAndLeftOutKeysKeepTheirDefaults) {
  // A count of 0 is a proper value and must not be taken for a key left out, which would give 3.
  Write("game.json", R"({"AdShowAfterGamePlayCount": 0, "shareLink": "https://a.example/x",
                         "showOutsideButtons": true, "appServicesDependencyStatus":
                         "UnavailableMissing"})");
  Write("advertising.json", R"({"isTestMode": true, "bannerAdPosition": "bottom-left",
                                "interestitialReloadInterval": 12})");
  Write("leaderboards.json", R"({"leaderboard_kids_mode": "ABCDEFGHIJKLMNOPQR"})");
  const GameSettings s = LoadGameSettings(folder, h.log());
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(s.AdShowAfterGamePlayCount, 0);
  EXPECT_EQ(s.shareLink, "https://a.example/x");
  EXPECT_TRUE(s.showOutsideButtons);
  EXPECT_EQ(s.appServicesDependencyStatus, "UnavailableMissing");
  // The environment was left out of a file whose other keys were read, so defaults are filled in
  // key by key.
  EXPECT_EQ(s.environment, "production");
  ASSERT_TRUE(s.advertising);
  EXPECT_TRUE(s.advertising->isTestMode);
  EXPECT_EQ(s.advertising->bannerAdPosition, "bottom-left");
  EXPECT_EQ(s.advertising->interestitialReloadInterval, 12.0f);
  EXPECT_EQ(s.leaderboards.leaderboard_kids_mode, "ABCDEFGHIJKLMNOPQR");
  EXPECT_EQ(s.leaderboards.leaderboard_time_mode,
            GameSettings{}.leaderboards.leaderboard_time_mode);
}

}  // namespace
