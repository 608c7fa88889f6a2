// The settings files: the shipped ones, missing and bad files, and values read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/shell/game_settings.h"
#include "platform/engine/atomic_file.h"
#include "platform/testing/harness.h"
#include "tests/support/source_tree.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() : folder(h.dataFolder() / "config") {
    std::filesystem::create_directories(folder);
  }
  void Write(const char* name, const std::string& text) {
    ASSERT_FALSE(engine::WriteFileAtomically(folder / name, text));
  }
  std::vector<std::string> Errors() { return h.LinesAtLeast(engine::LogLevel::kError); }

  engine::testing::Harness h;
  std::filesystem::path folder;
};

void ExpectDefaults(const GameSettings& s) {
  const GameSettings d;
  EXPECT_EQ(s.shareLink, d.shareLink);
  EXPECT_EQ(s.AdShowAfterGamePlayCount, 3);
  EXPECT_EQ(s.environment, "production");
  EXPECT_FALSE(s.showOutsideButtons);
  EXPECT_EQ(s.advertising.bannerAdPosition, "top");
  EXPECT_EQ(s.advertising.bannerReloadInterval, 5.0f);
  EXPECT_EQ(s.leaderboards.leaderboard_kids_mode, d.leaderboards.leaderboard_kids_mode);
}

TEST_F(SettingsTest, TheShippedFilesLoadWithoutComplaint) {
  const auto config = testsupport::ShippedAssets() / "config";
  ASSERT_TRUE(testsupport::Found(config / "game.json"));
  const GameSettings s = LoadGameSettings(config, h.log());
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(s.AdShowAfterGamePlayCount, 3);
  EXPECT_EQ(s.environment, "production");
  EXPECT_EQ(s.leaderboards.leaderboard_time_mode.size(), 18u);
}

TEST_F(SettingsTest, MissingFilesGiveTheDefaultsAndOneLineEach) {
  ExpectDefaults(LoadGameSettings(folder, h.log()));
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("game.json"), std::string::npos);
  EXPECT_NE(errors[1].find("advertising.json"), std::string::npos);
  EXPECT_NE(errors[2].find("leaderboards.json"), std::string::npos);
}

TEST_F(SettingsTest, ABadFileGivesOneLineNamingItAndItsDefaults) {
  struct Case {
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {"game.json", "{ not json"},
      {"game.json", "[3]"},
      {"game.json", R"({"AdShowAfterGamePlayCount": "3", "environment": "staging"})"},
      {"game.json", R"({"AdShowAfterGamePlayCount": 2.5})"},
      {"game.json", R"({"storeWebAddress": "file:///etc/passwd"})"},
      {"game.json", R"({"appServicesDependencyStatus": "Fine"})"},
      {"advertising.json", R"({"bannerAdPosition": "middle"})"},
      {"advertising.json", R"({"bannerReloadInterval": -1})"},
      {"leaderboards.json", R"({"leaderboard_time_mode": "short"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Write("game.json", "{}");
    Write("advertising.json", "{}");
    Write("leaderboards.json", "{}");
    Write(c.file, c.text);
    h.log().ClearCaptured();
    ExpectDefaults(LoadGameSettings(folder, h.log()));
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
  }
}

TEST_F(SettingsTest, ValuesAreReadAndLeftOutKeysKeepTheirDefaults) {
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
  EXPECT_EQ(s.environment, "production");
  EXPECT_TRUE(s.advertising.isTestMode);
  EXPECT_EQ(s.advertising.bannerAdPosition, "bottom-left");
  EXPECT_EQ(s.advertising.interestitialReloadInterval, 12.0f);
  EXPECT_EQ(s.leaderboards.leaderboard_kids_mode, "ABCDEFGHIJKLMNOPQR");
  EXPECT_EQ(s.leaderboards.leaderboard_time_mode,
            GameSettings{}.leaderboards.leaderboard_time_mode);
}

}  // namespace
