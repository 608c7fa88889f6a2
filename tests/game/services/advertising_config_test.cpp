// Reading the advertising settings asset.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/services/advertising_config.h"
#include "platform/testing/harness.h"

namespace {

using Korvel::Advertising::AdvertisingConfig;

TEST(AdvertisingConfigTest, StoredValuesReplaceTheDefaultsAndBadOnesAreKeptOut) {
  engine::testing::Harness h;
  const AdvertisingConfig defaults = AdvertisingConfig::FromJson(nlohmann::json::object(), h.log());
  EXPECT_EQ(defaults.AdMobAndroidInterestitialId(), "");
  EXPECT_FALSE(defaults.ISTestMode());
  EXPECT_FLOAT_EQ(defaults.InteretitialReloadInterval(), 5.0f);
  EXPECT_EQ(defaults.BannerAdPosition(), ads::AdPosition::kTop);

  const auto c = AdvertisingConfig::FromJson({{"adMobAndroidInterestitialId", "i-1"},
                                              {"isTestMode", true},
                                              {"bannerReloadInterval", 3},
                                              {"interestitialReloadInterval", -1},
                                              {"bannerAdPosition", "bottom-left"},
                                              {"adMobAndroidBannerId", 7}},
                                             h.log());
  EXPECT_EQ(c.AdMobAndroidInterestitialId(), "i-1");
  EXPECT_TRUE(c.ISTestMode());
  EXPECT_FLOAT_EQ(c.BannerReloadInterval(), 3.0f);
  EXPECT_FLOAT_EQ(c.InteretitialReloadInterval(), 5.0f);
  EXPECT_EQ(c.BannerAdPosition(), ads::AdPosition::kBottomLeft);
  EXPECT_EQ(c.AdMobAndroidBannerId(), "");
  EXPECT_EQ(h.LinesAtLeast(engine::LogLevel::kWarning).size(), 2u);
}

TEST(AdvertisingConfigTest, AMissingFileIsLookedForAgainOnTheNextUse) {
  engine::testing::Harness h;
  AdvertisingConfig::SetResourcesFolder(h.dataFolder());
  EXPECT_EQ(AdvertisingConfig::Instance(), nullptr);
  {
    std::ofstream file(h.dataFolder() / AdvertisingConfig::kFileName);
    file << R"({"isTestMode": true})";
  }
  ASSERT_NE(AdvertisingConfig::Instance(), nullptr);
  EXPECT_TRUE(AdvertisingConfig::Instance()->ISTestMode());
}

}  // namespace
