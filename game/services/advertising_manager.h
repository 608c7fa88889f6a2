// The game's one door to advertising: start-up and the show requests, passed on to the
// AdMobController.
#pragma once

#include <functional>
#include <memory>

class AdvertisingManager {
 public:
  // Made on first use and kept for the whole run.
  static AdvertisingManager* Instance();

  // Start-up: makes the controller, fixes the ad-unit identifiers and starts the network; the
  // first interstitial starts loading once the network is ready.
  void Initialize();
  // Shows the loaded interstitial; with none ready nothing happens.
  void ShowInterestitial();
  void LoadInterestitial();
  bool IsInterestitialAvailable();
  // Whether an interstitial is on screen; the screens beneath leave the back key alone then.
  bool IsInterestitialShowing();
  void ShowBannerAd();
  void loadRewardedAd();
  bool IsRewardedAdAvailable();
  void ShowRewardedAd(std::function<void()> _provideRewardedContent);

 private:
  AdvertisingManager() = default;
  static std::unique_ptr<AdvertisingManager> Create();
  static std::unique_ptr<AdvertisingManager> instance;
};
