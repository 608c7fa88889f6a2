// The advertising settings asset "Advertising/AdvertisingConfig": ad-unit identifiers, test
// mode, reload intervals and the banner position. The program ships it as advertising.json in
// its config folder; the settings loader reads it and the program hands the result over here.
#pragma once

#include <optional>
#include <string>

#include "platform/sdk/ads/ad_types.h"

struct AdvertisingSettings;

namespace Korvel::Advertising {

class AdvertisingConfig {
 public:
  static constexpr const char* AdsConfigsResDir = "Advertising";
  static constexpr const char* AdsConfigsFile = "AdvertisingConfig";
  static constexpr const char* AdsConfigsFileExtension = ".asset";

  // The settings handed over for this run; none while there is no asset.
  static AdvertisingConfig* Instance();

  // Hands over the settings for this run (none: as if the asset were missing).
  static void Provide(std::optional<AdvertisingConfig> config);
  // The asset as the settings loader read and checked it.
  static AdvertisingConfig FromSettings(const AdvertisingSettings& settings);

  const std::string& AdMobAndroidBannerId() const { return adMobAndroidBannerId; }
  void SetAdMobAndroidBannerId(std::string v) { adMobAndroidBannerId = std::move(v); }
  const std::string& AdMobAndroidInterestitialId() const { return adMobAndroidInterestitialId; }
  void SetAdMobAndroidInterestitialId(std::string v) { adMobAndroidInterestitialId = std::move(v); }
  const std::string& AdMobAndroidRewardId() const { return adMobAndroidRewardId; }
  void SetAdMobAndroidRewardId(std::string v) { adMobAndroidRewardId = std::move(v); }
  const std::string& AdMobIOSBannerId() const { return adMobIOSBannerId; }
  void SetAdMobIOSBannerId(std::string v) { adMobIOSBannerId = std::move(v); }
  const std::string& AdMobIOSInteretitialId() const { return adMobIOSInteretitialId; }
  void SetAdMobIOSInteretitialId(std::string v) { adMobIOSInteretitialId = std::move(v); }
  const std::string& AdMobIOSRewardId() const { return adMobIOSRewardId; }
  void SetAdMobIOSRewardId(std::string v) { adMobIOSRewardId = std::move(v); }
  bool ISTestMode() const { return isTestMode; }
  void SetISTestMode(bool v) { isTestMode = v; }
  float BannerReloadInterval() const { return bannerReloadInterval; }
  void SetBannerReloadInterval(float v) { bannerReloadInterval = v; }
  float InteretitialReloadInterval() const { return interestitialReloadInterval; }
  void SetInteretitialReloadInterval(float v) { interestitialReloadInterval = v; }
  ads::AdPosition BannerAdPosition() const { return bannerAdPosition; }
  void SetBannerAdPosition(ads::AdPosition v) { bannerAdPosition = v; }

 private:
  std::string adMobAndroidBannerId;
  std::string adMobAndroidInterestitialId;
  std::string adMobAndroidRewardId;
  std::string adMobIOSBannerId;
  std::string adMobIOSInteretitialId;
  std::string adMobIOSRewardId;
  bool isTestMode = false;
  float bannerReloadInterval = 5.0f;
  float interestitialReloadInterval = 5.0f;
  ads::AdPosition bannerAdPosition = ads::AdPosition::kTop;
};

}  // namespace Korvel::Advertising
