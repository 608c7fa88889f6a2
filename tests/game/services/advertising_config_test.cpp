// The advertising settings asset as the game gets it: read by the settings loader, handed to the
// advertising code unchanged.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/services/advertising_config.h"
#include "game/shell/game_settings.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/testing/harness.h"

namespace {

using Korvel::Advertising::AdvertisingConfig;

// Follows the advertising settings from a JSON file through LoadGameSettings into an
// AdvertisingConfig, then checks the position names and the shared instance. The first two tests
// only use the values that FromSettings returns. The last one hands a config over with Provide and
// takes it back at its end, so the process-wide instance is empty again for whatever runs next.
TEST(AdvertisingConfigTest, TheAssetTheLoaderReadIsWhatTheAdvertisingGets) {
  engine::testing::Harness h;
  const std::filesystem::path folder = h.dataFolder() / "config";
  std::filesystem::create_directories(folder);
  ASSERT_FALSE(engine::WriteFileAtomically(folder / "advertising.json", R"({
    "adMobAndroidBannerId": "b-1", "adMobAndroidInterestitialId": "i-1",
    "adMobAndroidRewardId": "r-1", "isTestMode": false, "bannerReloadInterval": 1e308,
    "interestitialReloadInterval": 12, "bannerAdPosition": "bottom-left"})"));
  const GameSettings settings = LoadGameSettings(folder, h.log());
  ASSERT_TRUE(settings.advertising);
  // Only errors that name advertising.json count here; complaints about anything else in the
  // nearly empty folder do not fail the test.
  for (const std::string& line : h.LinesAtLeast(engine::LogLevel::kError))
    EXPECT_EQ(line.find("advertising.json"), std::string::npos) << line;

  const AdvertisingConfig c = AdvertisingConfig::FromSettings(*settings.advertising);
  EXPECT_EQ(c.AdMobAndroidBannerId(), "b-1");
  EXPECT_EQ(c.AdMobAndroidInterestitialId(), "i-1");
  EXPECT_EQ(c.AdMobAndroidRewardId(), "r-1");
  EXPECT_FALSE(c.ISTestMode());
  // The file asks for 1e308, far beyond the range of a float, and the longest allowed interval is
  // expected in its place, while the 12 below passes through unchanged.
  EXPECT_FLOAT_EQ(c.BannerReloadInterval(), AdvertisingSettings::kLongestReloadInterval);
  EXPECT_FLOAT_EQ(c.InteretitialReloadInterval(), 12.0f);
  EXPECT_EQ(c.BannerAdPosition(), ads::AdPosition::kBottomLeft);
}

TEST(AdvertisingConfigTest, EveryPositionNameMapsToItsPosition) {
  const std::pair<const char*, ads::AdPosition> cases[] = {
      {"top", ads::AdPosition::kTop},
      {"bottom", ads::AdPosition::kBottom},
      {"top-left", ads::AdPosition::kTopLeft},
      {"top-right", ads::AdPosition::kTopRight},
      {"bottom-left", ads::AdPosition::kBottomLeft},
      {"bottom-right", ads::AdPosition::kBottomRight},
      {"center", ads::AdPosition::kCenter}};
  for (const auto& [name, position] : cases) {
    AdvertisingSettings settings;
    settings.bannerAdPosition = name;
    EXPECT_EQ(AdvertisingConfig::FromSettings(settings).BannerAdPosition(), position) << name;
  }
}

TEST(AdvertisingConfigTest, TheHandedOverAssetIsTheInstanceUntilTakenBack) {
  // Needs an empty instance at the start: a config provided earlier in the same process and not
  // taken back would fail this line.
  EXPECT_EQ(AdvertisingConfig::Instance(), nullptr);
  AdvertisingSettings settings;
  settings.isTestMode = true;
  AdvertisingConfig::Provide(AdvertisingConfig::FromSettings(settings));
  ASSERT_NE(AdvertisingConfig::Instance(), nullptr);
  EXPECT_TRUE(AdvertisingConfig::Instance()->ISTestMode());
  AdvertisingConfig::Provide(std::nullopt);
  EXPECT_EQ(AdvertisingConfig::Instance(), nullptr);
}

}  // namespace
