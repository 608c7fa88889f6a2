// The advertising facade.
#include "game/services/advertising_manager.h"

#include <utility>

#include "game/services/ad_mob_controller.h"

// Forwards the game's advertising requests to the AdMobController and keeps no ad state of its
// own. The controller is looked up afresh on each call, because it can be made again after its
// object is destroyed. Initialize comes first: its completion loads the first interstitial, which
// ShowInterestitial can then show.
std::unique_ptr<AdvertisingManager> AdvertisingManager::instance;

// The constructor is private, so make_unique can't reach it and new is called here instead.
std::unique_ptr<AdvertisingManager> AdvertisingManager::Create() {
  return std::unique_ptr<AdvertisingManager>(new AdvertisingManager());
}

AdvertisingManager* AdvertisingManager::Instance() {
  if (!instance)
    instance = Create();
  return instance.get();
}

void AdvertisingManager::Initialize() {
  // The completion captures nothing and finds the manager again when the network reports ready.
  AdMobController::Instance()->Initialize(
      [] { AdvertisingManager::Instance()->LoadInterestitial(); });
}

void AdvertisingManager::ShowInterestitial() {
  AdMobController::Instance()->ShowInterstitial();
}

void AdvertisingManager::LoadInterestitial() {
  AdMobController::Instance()->LoadInterestitialAdMob();
}

bool AdvertisingManager::IsInterestitialAvailable() {
  return AdMobController::Instance()->isInterestitialAvailable();
}

bool AdvertisingManager::IsInterestitialShowing() {
  return AdMobController::Instance()->isInterestitialShowing();
}

// Passing true asks for the banner to be shown once loaded, so no separate show call is needed.
void AdvertisingManager::ShowBannerAd() {
  AdMobController::Instance()->LoadAndShowBannerAdmob(true);
}

void AdvertisingManager::loadRewardedAd() {
  AdMobController::Instance()->LoadRewaredAd();
}

bool AdvertisingManager::IsRewardedAdAvailable() {
  return AdMobController::Instance()->isRewardedAdAvailable();
}

void AdvertisingManager::ShowRewardedAd(std::function<void()> _provideRewardedContent) {
  AdMobController::Instance()->ShowRewardedAd(std::move(_provideRewardedContent));
}
