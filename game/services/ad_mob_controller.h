// Creates, loads, shows and reloads the banner, interstitial and rewarded house ads, logs their
// events and retries failed loads; lives on its own persistent scene object.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/services/advertising_config.h"
#include "platform/engine/core/component.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/banner_view.h"
#include "platform/sdk/ads/interstitial_ad.h"
#include "platform/sdk/ads/rewarded_ad.h"

class AdMobController : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AdMobController";
  static constexpr const char* admobs_banner_test_id = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* admobs_interestitial_test_id =
      "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* admobs_rewarded_test_id = "ca-app-pub-3940256099942544/5224354917";
  // Used where the settings asset is missing and gives no interval.
  static constexpr float kDefaultReloadInterval = 5.0f;

  // The shared controller; makes its object the first time (and again if it was destroyed).
  static AdMobController* Instance();

  // Settings taken at start-up; a copy, so later changes wait for the next start.
  std::optional<Korvel::Advertising::AdvertisingConfig> _adsConfig;
  std::unique_ptr<ads::BannerView> bannerView;
  std::unique_ptr<ads::InterstitialAd> interestitial;
  std::unique_ptr<ads::RewardedAd> rewarded;
  std::string admobs_banner_id;
  std::string admobs_interestitial_id;
  std::string admobs_rewarded_id;
  std::function<void()> provideRewardContent;

  // InitializeAdsIDs, then starts the network; `completion` runs once it is ready.
  void Initialize(std::function<void()> completion);
  void InitializeAdsIDs();
  void LoadAndShowBannerAdmob(bool isshowAdAfterSuccess);
  void LoadInterestitialAdMob();
  void ShowInterstitial();
  bool isInterestitialAvailable() const;
  bool isInterestitialShowing() const;
  void LoadRewaredAd();
  void ShowRewardedAd(std::function<void()> action);
  bool isRewardedAdAvailable() const;

  // The banner size for the current screen: standard up to a width-to-height ratio of 0.7.
  static ads::AdSize BannerSizeFor(int screen_width, int screen_height);

  // Event handlers.
  void ShowBannerAd();
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const ads::AdError& error);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLoadedInterestitial();
  void HandleOnAdFailedToLoadInterestitial(const ads::AdError& error);
  void HandleOnAdOpeningInterestitial();
  void HandleOnAdClosedInterestitial();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const ads::AdError& error);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const ads::AdError& error);
  void HandleRewardedAdClosed();
  void HandleUserEarnedReward(const ads::Reward& reward);

  // The house-ad network behind the ads, made on first use.
  ads::AdNetwork& network();

 private:
  engine::Routine LoadBannerAdMobAfterFail();
  engine::Routine LoadInterestitialAdMobAfterFail();
  float BannerInterval() const;
  float InterstitialInterval() const;
  void EmitInterstitial(const char* state) const;
  // Takes the house-ad art from the game's loose sprites once they can be found.
  void FindArt();

  static engine::Ref<AdMobController> instance;
  std::shared_ptr<ads::AdNetwork> network_;
};
