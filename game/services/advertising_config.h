// The advertising settings asset "Advertising/AdvertisingConfig": ad-unit identifiers, test
// mode, reload intervals and the banner position. The program ships it as advertising.json in
// its config folder, or hands over settings it has already read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/sdk/ads/ad_types.h"

namespace engine {
class Log;
}

namespace Korvel::Advertising {

class AdvertisingConfig {
 public:
  static constexpr const char* AdsConfigsResDir = "Advertising";
  static constexpr const char* AdsConfigsFile = "AdvertisingConfig";
  static constexpr const char* AdsConfigsFileExtension = ".asset";

  // The loaded settings, read on first use and kept; none while the asset cannot be found, in
  // which case the next call looks again.
  static AdvertisingConfig* Instance();
  static constexpr const char* kFileName = "advertising.json";

  // Where Instance looks for kFileName; forgets the settings loaded so far.
  static void SetResourcesFolder(std::filesystem::path folder);
  // Hands over settings read elsewhere (none: as if the asset were missing).
  static void Provide(std::optional<AdvertisingConfig> config);
  // The asset's values over the defaults. A value of the wrong type keeps its default and
  // writes a warning line.
  static AdvertisingConfig FromJson(const nlohmann::json& asset, engine::Log& log);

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
