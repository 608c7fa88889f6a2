// Advertising through the facade and the controller: identifiers, preloading, show requests,
// the reload after closing and the retry routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/services/ad_mob_controller.h"
#include "game/services/advertising_config.h"
#include "game/services/advertising_manager.h"
#include "platform/engine/core/game_object.h"
#include "platform/sdk/ads/ad_card.h"
#include "platform/testing/harness.h"

namespace {

using engine::testing::Harness;
using Korvel::Advertising::AdvertisingConfig;

// Drives AdvertisingManager and AdMobController in a harness and reads the outcome from the ad
// objects the controller holds, the recorded events and the captured log lines. The fixture
// provides a config before the engine starts, StartUp initializes the manager and steps one frame,
// and after that simulated time decides when loads end and retries fire. Two event streams are
// compared: "ad" events follow an ad of one kind from its request to its closing, while
// "interstitial" events follow a show request.
AdvertisingConfig Production(bool test_mode) {
  AdvertisingConfig c;
  c.SetAdMobAndroidBannerId("banner-1");
  c.SetAdMobAndroidInterestitialId("interstitial-1");
  c.SetAdMobAndroidRewardId("rewarded-1");
  c.SetISTestMode(test_mode);
  c.SetInteretitialReloadInterval(2.0f);
  c.SetBannerReloadInterval(2.0f);
  return c;
}

class AdvertisingTest : public ::testing::Test {
 protected:
  // An empty optional leaves the game without a config, which the NoAsset case needs. Provide
  // comes before h.Start(), so the config is in place for anything that reads it during start-up.
  explicit AdvertisingTest(std::optional<AdvertisingConfig> config = Production(false)) {
    AdvertisingConfig::Provide(std::move(config));
    h.Start();
  }

  // Start-up as the game manager does it, then the frame on which the network is ready.
  void StartUp() {
    AdvertisingManager::Instance()->Initialize();
    h.Step();
  }
  AdMobController& Controller() { return *AdMobController::Instance(); }
  std::vector<std::string> States(const char* event, const char* kind = nullptr) const {
    std::vector<std::string> states;
    for (const auto& e : h.EventsNamed(event)) {
      if (kind == nullptr || e.Field("kind") == kind)
        states.push_back(e.Field("state"));
    }
    return states;
  }
  // Each attempt to load an interstitial records one "requested" ad event, so the difference
  // between two calls is the number of loads started in between.
  long Requests() const {
    const auto s = States("ad", "interstitial");
    return std::count(s.begin(), s.end(), "requested");
  }
  bool HasLine(const std::string& text) {
    for (const auto& line : h.log().CapturedLines()) {
      if (line.text == text)
        return true;
    }
    return false;
  }
  void TapClose() {
    // ASSERT_NE leaves only this helper. If the button is missing, the calling test carries on
    // without a tap and fails at its later expectations.
    engine::GameObject* close = h.scene().Find(ads::kCloseButtonName);
    ASSERT_NE(close, nullptr);
    const engine::Vec3 p = close->transform().position();  // top-right corner of the button
    // Moves 30 units left and down from the corner, so the tap lands inside the button and not on
    // its edge.
    h.Tap({p.x - 30, p.y - 30});
  }

  Harness h;
};

struct IdCase {
  const char* name;
  std::optional<AdvertisingConfig> config;
  // The expected outcome, not a copy of the config's flag: NoAsset has no config at all and still
  // expects the test identifiers.
  bool test_mode;
};

class AdUnitIdTest : public AdvertisingTest, public ::testing::WithParamInterface<IdCase> {
 protected:
  // GetParam can be read this early because GoogleTest keeps the parameter in a static member and
  // sets it before it constructs the fixture.
  AdUnitIdTest() : AdvertisingTest(GetParam().config) {}
};

TEST_P(AdUnitIdTest, TestModeOrAMissingAssetUsesTheTestIdentifiers) {
  StartUp();
  AdMobController& c = Controller();
  ASSERT_NE(c.interestitial, nullptr) << "the first interstitial loads once the network is ready";
  const bool test = GetParam().test_mode;
  EXPECT_EQ(HasLine("test mode"), test);
  EXPECT_EQ(c.interestitial->adUnitId(),
            test ? AdMobController::admobs_interestitial_test_id : "interstitial-1");
  // The banner and rewarded ads are requested here by hand. Their identifiers can be read right
  // after the calls, with no frame in between, because the ad objects exist as soon as loading
  // begins.
  c.LoadAndShowBannerAdmob(false);
  c.LoadRewaredAd();
  EXPECT_EQ(c.bannerView->adUnitId(), test ? AdMobController::admobs_banner_test_id : "banner-1");
  EXPECT_EQ(c.rewarded->adUnitId(), test ? AdMobController::admobs_rewarded_test_id : "rewarded-1");
}

INSTANTIATE_TEST_SUITE_P(Cases, AdUnitIdTest,
                         ::testing::Values(IdCase{"Production", Production(false), false},
                                           IdCase{"TestMode", Production(true), true},
                                           IdCase{"NoAsset", std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertisingTest, NothingLoadsOrShowsBeforeTheNetworkIsReady) {
  AdvertisingManager::Instance()->Initialize();
  // No frame has been stepped since Initialize, so the network is not ready yet. The request is
  // still recorded, but it ends as "none_ready" and puts no card on the screen.
  AdvertisingManager::Instance()->ShowInterestitial();
  EXPECT_EQ(Controller().interestitial, nullptr);
  EXPECT_EQ(States("interstitial"), (std::vector<std::string>{"requested", "none_ready"}));
  EXPECT_EQ(h.scene().Find(ads::kCardObjectName), nullptr);
}

TEST_F(AdvertisingTest, AShowRequestWhileLoadingShowsNothingAndLeavesTheLoadAlone) {
  StartUp();
  // A load takes about half a second, so 0.2 s falls in the middle of it; the 0.5 s stepped
  // further down brings the total to 0.7 s, past its end.
  h.StepSeconds(0.2);
  AdvertisingManager::Instance()->ShowInterestitial();
  EXPECT_EQ(h.scene().Find(ads::kCardObjectName), nullptr);
  EXPECT_EQ(States("interstitial"), (std::vector<std::string>{"requested", "none_ready"}));
  h.StepSeconds(0.5);
  EXPECT_TRUE(AdvertisingManager::Instance()->IsInterestitialAvailable());
  // A single "requested" proves that the refused show request did not start a second load.
  EXPECT_EQ(States("ad", "interstitial"), (std::vector<std::string>{"requested", "loaded"}));
  EXPECT_TRUE(HasLine("HandleAdLoaded event received"));
}

TEST_F(AdvertisingTest, ClosingAnInterstitialStartsLoadingTheNextAtOnce) {
  StartUp();
  h.StepSeconds(0.6);
  AdvertisingManager::Instance()->ShowInterestitial();
  ASSERT_NE(h.scene().Find(ads::kCardObjectName), nullptr);
  EXPECT_TRUE(HasLine("HandleAdOpening event received"));
  h.Step();
  TapClose();
  EXPECT_EQ(States("interstitial"), (std::vector<std::string>{"requested", "shown", "closed"}));
  // The list ends in a new "requested" without its "loaded": the next load begins while the tap is
  // handled, before any further time is stepped.
  EXPECT_EQ(States("ad", "interstitial"),
            (std::vector<std::string>{"requested", "loaded", "shown", "closed", "requested"}));
  ASSERT_NE(Controller().interestitial, nullptr);
  EXPECT_EQ(Controller().interestitial->state(), ads::AdState::kLoading);
  EXPECT_TRUE(HasLine("HandleAdClosed event received"));
  h.StepSeconds(0.6);
  EXPECT_TRUE(AdvertisingManager::Instance()->IsInterestitialAvailable());
}

TEST_F(AdvertisingTest, TwoFailuresInARowLeaveOneRetry) {
  StartUp();
  // StartUp has already requested the first load, and it still fails after this switch, so the
  // outcome is not fixed when a load is requested.
  Controller().network().settings().failLoads = true;
  h.StepSeconds(0.6);  // the first load fails
  EXPECT_EQ(Controller().interestitial, nullptr) << "a failed ad is destroyed and forgotten";
  Controller().LoadInterestitialAdMob();
  h.StepSeconds(0.6);  // and the second
  EXPECT_TRUE(Controller().IsRoutineRunning("LoadInterestitialAdMobAfterFail"));
  // Each failure asks for a retry after the 2 s interval from Production. The count covers the
  // routines of the whole scene, so a second retry left running beside the first would make it 2.
  EXPECT_EQ(h.scene().routines().Count(), 1u);
  Controller().network().settings().failLoads = false;
  const long before = Requests();
  // Long enough for one 2 s interval but not for two, so exactly one request may be added.
  h.StepSeconds(2.1);
  EXPECT_EQ(Requests(), before + 1);
  h.StepSeconds(0.6);
  EXPECT_TRUE(AdvertisingManager::Instance()->IsInterestitialAvailable());
  EXPECT_FALSE(Controller().IsRoutineRunning("LoadInterestitialAdMobAfterFail"));
}

TEST_F(AdvertisingTest, OfflineRetriesWaitForTheFirstIntervalAfterComingBack) {
  StartUp();
  h.engine().application().SetReachability(engine::NetworkReachability::kNotReachable);
  h.StepSeconds(0.6);  // fails at about 0.52 s; retries due near 2.5, 4.5, 6.5 s
  const long before = Requests();
  h.StepSeconds(4.0);  // 4.6 s: two offline boundaries passed
  EXPECT_EQ(Requests(), before);
  // The network returns at about 4.6 s, just after the 4.5 s boundary. The retry routine does not
  // react to the change itself; it looks again at the next boundary, near 6.5 s. Hence no request
  // at 6.4 s and exactly one at 6.6 s.
  h.engine().application().SetReachability(engine::NetworkReachability::kViaLocalAreaNetwork);
  h.StepSeconds(1.8);  // 6.4 s
  EXPECT_EQ(Requests(), before);
  h.StepSeconds(0.2);
  EXPECT_EQ(Requests(), before + 1);
}

TEST_F(AdvertisingTest, RewardedGrantsOnCloseAndBannerRetriesAfterFailing) {
  StartUp();
  AdvertisingManager::Instance()->loadRewardedAd();
  h.StepSeconds(0.6);
  int rewards = 0;
  AdvertisingManager::Instance()->ShowRewardedAd([&] { ++rewards; });
  h.Step();
  // Showing the ad must not pay out; the callback runs when the card is closed, and only once.
  EXPECT_EQ(rewards, 0);
  TapClose();
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(HasLine("HandleRewardedAdClosed event received"));
  EXPECT_FALSE(AdvertisingManager::Instance()->IsRewardedAdAvailable()) << "never reloaded";

  Controller().network().settings().failLoads = true;
  AdvertisingManager::Instance()->ShowBannerAd();
  h.StepSeconds(0.6);
  EXPECT_EQ(Controller().bannerView, nullptr);
  EXPECT_TRUE(Controller().IsRoutineRunning("LoadBannerAdMobAfterFail"));
  Controller().network().settings().failLoads = false;
  // Covers the 2 s retry interval and the half second the new load needs, with a little to spare.
  h.StepSeconds(2.7);
  ASSERT_NE(Controller().bannerView, nullptr);
  EXPECT_TRUE(Controller().bannerView->IsShowing()) << "a banner retried is shown once loaded";
}

TEST(AdvertisingBannerSize, StandardUpToAWidthToHeightRatioOfSevenTenths) {
  EXPECT_EQ(AdMobController::BannerSizeFor(1080, 1920), ads::AdSize::Banner());
  // 700 / 1000 lies exactly on the limit of 0.7 and still gets the standard banner; one unit
  // wider, 701 / 1000 = 0.701, gets the leaderboard size. The outer cases are 0.5625 and 0.75.
  EXPECT_EQ(AdMobController::BannerSizeFor(700, 1000), ads::AdSize::Banner());
  EXPECT_EQ(AdMobController::BannerSizeFor(701, 1000), ads::AdSize::Leaderboard());
  EXPECT_EQ(AdMobController::BannerSizeFor(1536, 2048), ads::AdSize::Leaderboard());
}

}  // namespace
