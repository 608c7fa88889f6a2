// The advertising controller: ad-unit identifiers, the three ad kinds, their handlers and the
// retry routines of failed loads.
#include "game/services/ad_mob_controller.h"

#include <utility>

#include "game/presentation/sprite_manager.h"
#include "game/shell/global_variable.h"
#include "game/shell/words.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"

// Loads and shows banner, interstitial and rewarded ads through one network object, made on first
// use. Initialize chooses the ad-unit identifiers and then starts the network; it belongs before
// the loads, which use those identifiers. Each load drops the previous ad of its kind, makes a new
// one and attaches handlers that lead back to this controller. A failed banner or interstitial is
// dropped and loaded again by a routine after an interval, and a closed interstitial is replaced
// at once. A rewarded ad is loaded only on request, and its reward runs the action given when it
// was asked to show.
engine::Ref<AdMobController> AdMobController::instance;

namespace {

// The house card suggests the mode after the one just played, so it never offers the same; its
// words are in the language in use when it shows.
void AdvertiseAnotherMode(ads::NetworkSettings& settings, Korvel::GamePlayType played) {
  // The modes form a ring: Time suggests Survival, Survival suggests Kid, and Kid suggests Time.
  // There is no default branch, so a new mode needs its own case or the card keeps its earlier
  // words.
  switch (played) {
    case Korvel::GamePlayType::Time:
      settings.cardText = Translate("Try SURVIVAL mode!");
      settings.cardTagline = Translate("Save the cake from the hungry ants!");
      break;
    case Korvel::GamePlayType::Survival:
      settings.cardText = Translate("Try KIDS mode!");
      settings.cardTagline = Translate("Friendly ants for little fingers!");
      break;
    case Korvel::GamePlayType::Kid:
      settings.cardText = Translate("Try TIME mode!");
      settings.cardTagline = Translate("How many ants can you squash in time?");
      break;
  }
  settings.cardButtonText = Translate("OK!");
}

engine::Log& AdLog() {
  return engine::Engine::Current().log();
}

bool Reachable() {
  return engine::Engine::Current().application().reachability() !=
         engine::NetworkReachability::kNotReachable;
}

// Drops an ad for good: silences it and takes its card away before the object goes.
template <class Ad>
void Drop(std::unique_ptr<Ad>& ad) {
  if (!ad)
    return;
  // The owner is emptied before Destroy runs, so anything reached from there already finds no ad.
  // The object itself goes when this function ends.
  std::unique_ptr<Ad> old = std::move(ad);
  old->Destroy();
}

}  // namespace

// Makes the controller in the current scene when there is none. The handle is weak, so after a
// scene is destroyed the next call builds a new controller, which does not inherit the old one's
// ads or settings.
AdMobController* AdMobController::Instance() {
  if (!instance) {
    engine::GameObject& object = engine::Engine::Current().scene().CreateObject(kObjectName);
    instance = engine::MakeRef(object.AddComponent<AdMobController>());
  }
  return instance.get();
}

// Created on first use and tied to this controller's game object.
ads::AdNetwork& AdMobController::network() {
  if (!network_)
    network_ = ads::AdNetwork::Create(gameObject());
  return *network_;
}

void AdMobController::FindArt() {
  // Besides reaching the settings, this call makes sure the network exists. The load methods hand
  // network_ straight to their ads, so they rely on calling FindArt first.
  ads::NetworkSettings& settings = network().settings();
  if (settings.cardSprite && settings.closeSprite)
    return;
  // Only missing pictures are looked up, so art already set is kept. Without a sprite manager they
  // stay empty, and the next load tries again.
  if (auto* sprites = engine::Engine::Current().scene().FindComponent<SpriteManager>()) {
    if (!settings.cardSprite)
      settings.cardSprite = sprites->GetSprite("house-ad-card", false);
    if (!settings.closeSprite)
      settings.closeSprite = sprites->GetSprite("btn-ad-close", false);
  }
}

void AdMobController::Initialize(std::function<void()> completion) {
  InitializeAdsIDs();
  network().Initialize(std::move(completion));
}

void AdMobController::InitializeAdsIDs() {
  // Cleared first so that a repeated call without provided settings does not keep the old ones.
  // The settings are copied, so a later change to the provided ones shows only after this runs
  // again.
  _adsConfig.reset();
  if (Korvel::Advertising::AdvertisingConfig* config =
          Korvel::Advertising::AdvertisingConfig::Instance())
    _adsConfig = *config;
  // Real identifiers need settings that are not in test mode; everything else falls through to the
  // test ones. Settings in test mode are still kept, so their intervals and banner position apply.
  if (_adsConfig && !_adsConfig->ISTestMode()) {
    admobs_banner_id = _adsConfig->AdMobAndroidBannerId();
    admobs_interestitial_id = _adsConfig->AdMobAndroidInterestitialId();
    admobs_rewarded_id = _adsConfig->AdMobAndroidRewardId();
    return;
  }
  AdLog().Info("test mode");
  admobs_banner_id = admobs_banner_test_id;
  admobs_interestitial_id = admobs_interestitial_test_id;
  admobs_rewarded_id = admobs_rewarded_test_id;
}

// Read at the start of every wait, with the default standing in when no settings were provided.
float AdMobController::BannerInterval() const {
  return _adsConfig ? _adsConfig->BannerReloadInterval() : kDefaultReloadInterval;
}

float AdMobController::InterstitialInterval() const {
  return _adsConfig ? _adsConfig->InteretitialReloadInterval() : kDefaultReloadInterval;
}

void AdMobController::EmitInterstitial(const char* state) const {
  const engine::EventLog& events = engine::Engine::Current().events();
  if (events.active())
    events.Emit("interstitial", {{"state", std::string(state)}});
}

ads::AdSize AdMobController::BannerSizeFor(int screen_width, int screen_height) {
  // Converted before dividing, since whole-number division would give 0 for any portrait screen.
  // For example, 1080 x 1920 gives 0.5625 and the banner size, while 1536 x 2048 gives 0.75 and
  // the leaderboard.
  const float ratio = static_cast<float>(screen_width) / static_cast<float>(screen_height);
  return ratio <= 0.7f ? ads::AdSize::Banner() : ads::AdSize::Leaderboard();
}

// Banner.

void AdMobController::LoadAndShowBannerAdmob(bool isshowAdAfterSuccess) {
  FindArt();
  const ads::AdPosition position =
      _adsConfig ? _adsConfig->BannerAdPosition() : ads::AdPosition::kBottom;
  const engine::Screen& screen = engine::Engine::Current().screen();
  // Assigning the new view alone would delete the old one without the Destroy call that silences
  // it and removes its card.
  Drop(bannerView);
  bannerView = std::make_unique<ads::BannerView>(
      network_, admobs_banner_id, BannerSizeFor(screen.width(), screen.height()), position);
  // The load reports back on a later frame, so attaching after starting it loses nothing.
  bannerView->Load(ads::AdRequest{});
  // Without this handler a loaded banner stays hidden until ShowBannerAd is called.
  if (isshowAdAfterSuccess)
    bannerView->OnAdLoaded += [this] { ShowBannerAd(); };
  bannerView->OnAdLoaded += [this] { HandleOnAdLoaded(); };
  bannerView->OnAdFailedToLoad += [this](const ads::AdError& e) { HandleOnAdFailedToLoad(e); };
  bannerView->OnAdOpening += [this] { HandleOnAdOpened(); };
  bannerView->OnAdClosed += [this] { HandleOnAdClosed(); };
}

void AdMobController::ShowBannerAd() {
  if (!bannerView)
    return;
  // The card's words are set just before showing, so they follow the latest mode and language
  // rather than those at load time.
  AdvertiseAnotherMode(network().settings(), GlobalVariable::currentGameType);
  bannerView->Show();
}

void AdMobController::HandleOnAdLoaded() {
  AdLog().Info("HandleAdLoaded event received");
}

void AdMobController::HandleOnAdFailedToLoad(const ads::AdError&) {
  Drop(bannerView);
  // Stopping a waiting retry before starting another keeps at most one pending. Both calls find
  // the routine by this name, so the strings must stay the same.
  StopRoutine("LoadBannerAdMobAfterFail");
  StartRoutine("LoadBannerAdMobAfterFail", LoadBannerAdMobAfterFail());
}

void AdMobController::HandleOnAdOpened() {
  AdLog().Info("HandleAdOpened event received");
}

void AdMobController::HandleOnAdClosed() {
  AdLog().Info("HandleAdClosed event received");
}

engine::Routine AdMobController::LoadBannerAdMobAfterFail() {
  co_await engine::WaitSeconds{BannerInterval()};
  // While offline no ad is created; the routine just starts another wait. Once online, a load that
  // fails comes back here through its failure handler, so attempts go on until one succeeds.
  if (Reachable())
    LoadAndShowBannerAdmob(true);
  else
    StartRoutine("LoadBannerAdMobAfterFail", LoadBannerAdMobAfterFail());
}

// Interstitial.

void AdMobController::LoadInterestitialAdMob() {
  FindArt();
  Drop(interestitial);
  interestitial = std::make_unique<ads::InterstitialAd>(network_, admobs_interestitial_id);
  interestitial->Load(ads::AdRequest{});
  interestitial->OnAdLoaded += [this] { HandleOnAdLoadedInterestitial(); };
  interestitial->OnAdFailedToLoad +=
      [this](const ads::AdError& e) { HandleOnAdFailedToLoadInterestitial(e); };
  interestitial->OnAdOpening += [this] { HandleOnAdOpeningInterestitial(); };
  interestitial->OnAdClosed += [this] { HandleOnAdClosedInterestitial(); };
}

void AdMobController::ShowInterstitial() {
  EmitInterstitial("requested");
  AdvertiseAnotherMode(network().settings(), GlobalVariable::currentGameType);
  // Show is tried only on a loaded ad, and its refusal counts as none ready too. When the ad does
  // open, the opening handler reports "shown", so a request can be matched with its outcome.
  if (!isInterestitialAvailable() || !interestitial->Show())
    EmitInterstitial("none_ready");
}

bool AdMobController::isInterestitialAvailable() const {
  // The pointer is empty before the first load and between a failed load and its retry, so it is
  // checked first.
  return interestitial && interestitial->IsLoaded();
}

bool AdMobController::isInterestitialShowing() const {
  return interestitial && interestitial->IsShowing();
}

void AdMobController::HandleOnAdLoadedInterestitial() {
  AdLog().Info("HandleAdLoaded event received");
}

void AdMobController::HandleOnAdFailedToLoadInterestitial(const ads::AdError&) {
  Drop(interestitial);
  StopRoutine("LoadInterestitialAdMobAfterFail");
  // Works as the banner's retry does, under its own routine name, so the two waits never cancel
  // each other.
  StartRoutine("LoadInterestitialAdMobAfterFail", LoadInterestitialAdMobAfterFail());
}

void AdMobController::HandleOnAdOpeningInterestitial() {
  EmitInterstitial("shown");
  AdLog().Info("HandleAdOpening event received");
}

void AdMobController::HandleOnAdClosedInterestitial() {
  EmitInterstitial("closed");
  // The closed ad is spent; the next one loads while the player is still on the result screen.
  LoadInterestitialAdMob();
  AdLog().Info("HandleAdClosed event received");
}

engine::Routine AdMobController::LoadInterestitialAdMobAfterFail() {
  // The interstitial has its own interval, separate from the banner's.
  co_await engine::WaitSeconds{InterstitialInterval()};
  if (Reachable())
    LoadInterestitialAdMob();
  else
    StartRoutine("LoadInterestitialAdMobAfterFail", LoadInterestitialAdMobAfterFail());
}

// Rewarded.

void AdMobController::LoadRewaredAd() {
  FindArt();
  Drop(rewarded);
  rewarded = std::make_unique<ads::RewardedAd>(network_, admobs_rewarded_id);
  rewarded->Load(ads::AdRequest{});
  rewarded->OnAdLoaded += [this] { HandleRewardedAdLoaded(); };
  rewarded->OnAdFailedToLoad += [this](const ads::AdError& e) { HandleRewardedAdFailedToLoad(e); };
  rewarded->OnAdOpening += [this] { HandleRewardedAdOpening(); };
  rewarded->OnAdFailedToShow += [this](const ads::AdError& e) { HandleRewardedAdFailedToShow(e); };
  rewarded->OnUserEarnedReward += [this](const ads::Reward& r) { HandleUserEarnedReward(r); };
  rewarded->OnAdClosed += [this] { HandleRewardedAdClosed(); };
}

void AdMobController::ShowRewardedAd(std::function<void()> action) {
  // Stored even when no ad is ready, replacing any earlier action. In that case nothing is shown
  // or reported, so a caller that needs to know can ask isRewardedAdAvailable first.
  provideRewardContent = std::move(action);
  if (isRewardedAdAvailable())
    rewarded->Show();
}

bool AdMobController::isRewardedAdAvailable() const {
  return rewarded && rewarded->IsLoaded();
}

void AdMobController::HandleRewardedAdLoaded() {
  AdLog().Info("HandleRewardedAdLoaded event received");
}

void AdMobController::HandleRewardedAdFailedToLoad(const ads::AdError& error) {
  AdLog().Info("HandleRewardedAdFailedToLoad event received with message: " + error.message);
}

void AdMobController::HandleRewardedAdOpening() {
  AdLog().Info("HandleRewardedAdOpening event received");
}

void AdMobController::HandleRewardedAdFailedToShow(const ads::AdError& error) {
  AdLog().Info("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

void AdMobController::HandleRewardedAdClosed() {
  AdLog().Info("HandleRewardedAdClosed event received");
}

void AdMobController::HandleUserEarnedReward(const ads::Reward&) {
  // The action hangs on the earned reward, not on closing, so an ad closed without a reward gives
  // nothing. The check matters because calling an empty std::function throws.
  if (provideRewardContent)
    provideRewardContent();
}
