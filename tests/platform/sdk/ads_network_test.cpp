// The house-ad network: initialisation, loads, the card on screen and its one screen slot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"
#include "platform/sdk/ads/ad_card.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/banner_view.h"
#include "platform/sdk/ads/interstitial_ad.h"
#include "platform/sdk/ads/rewarded_ad.h"
#include "platform/testing/harness.h"

namespace {

using engine::testing::Harness;

// The centre of an object's rect in screen pixels.
engine::Vec2 Centre(engine::GameObject& object) {
  const engine::Transform& t = object.transform();
  // The position is that of the pivot, so the way to the centre depends on it. With a pivot of (1,
  // 1), a width of 100 and a scale of 0.5, the centre lies (0.5 - 1) * 100 * 0.5 = -25 pixels away
  // in x; a central pivot adds nothing.
  const engine::Vec3 p = t.position();
  const engine::Vec3 s = t.lossyScale();
  return {p.x + (0.5f - t.pivot().x) * t.width() * s.x,
          p.y + (0.5f - t.pivot().y) * t.height() * s.y};
}

// Gives each test a started harness and a network that is not yet initialised, so that tests can
// also look at the time before Ready. Tests that want an ad to load call Ready first, as an ad
// requested earlier fails.
class AdNetworkTest : public ::testing::Test {
 protected:
  AdNetworkTest() {
    h.Start();
    network = ads::AdNetwork::Create(h.CreateObject("ads"));
  }
  // Initialisation finishes on a later frame, so the step is part of getting ready.
  void Ready() {
    network->Initialize({});
    h.Step();
  }
  // Picks the logged states of one kind of ad in the order they happened. Tests compare the whole
  // list, so an extra or repeated event fails them as well as a lost one.
  std::vector<std::string> AdStates(const char* kind) const {
    std::vector<std::string> states;
    for (const auto& e : h.EventsNamed("ad")) {
      if (e.Field("kind") == kind)
        states.push_back(e.Field("state"));
    }
    return states;
  }
  // Loads and waits out the load delay.
  template <class Ad>
  std::unique_ptr<Ad> Loaded() {
    auto ad = std::make_unique<Ad>(network, "unit");
    ad->Load({});
    // Longer than the load delay, which the load test below places between 0.45 and 0.55 seconds.
    h.StepSeconds(0.6);
    return ad;
  }
  // Counts cards through the whole scene instead of finding the first one, so that a second card
  // would be noticed.
  std::size_t CardsOnScreen() {
    std::size_t n = 0;
    h.scene().Walk([&](engine::GameObject& o) {
      n += o.name() == ads::kCardObjectName ? 1 : 0;
      return true;
    });
    return n;
  }

  // Declared before the network so that it is destroyed after it: members go in reverse order, and
  // the test's hold on the network ends while the harness still exists.
  Harness h;
  std::shared_ptr<ads::AdNetwork> network;
};

TEST_F(AdNetworkTest, InitialisationCompletesOnALaterFrameNeverInsideTheCall) {
  int completions = 0;
  network->Initialize([&] { ++completions; });
  // A callback run inside Initialize would show up here, before any frame has passed.
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(network->initialized());
  h.Step();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(network->initialized());
}

// The first three flags set the scene; the last says whether the load should succeed under them.
struct LoadCase {
  const char* name;
  bool initialise, fail_loads, online, loads;
};

// The base fixture is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in Test a second time.
class AdLoadTest : public AdNetworkTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AdLoadTest, ReportsAfterTheDelay) {
  const LoadCase& c = GetParam();
  if (c.initialise)
    Ready();
  network->settings().failLoads = c.fail_loads;
  h.engine().application().SetReachability(c.online
                                               ? engine::NetworkReachability::kViaLocalAreaNetwork
                                               : engine::NetworkReachability::kNotReachable);
  ads::InterstitialAd ad(network, "unit");
  int loaded = 0;
  std::vector<std::string> errors;
  ad.OnAdLoaded += [&] { ++loaded; };
  ad.OnAdFailedToLoad += [&](const ads::AdError& e) { errors.push_back(e.message); };
  ad.Load({});
  ad.Load({});  // a second request while loading changes nothing
  // Two looks bracket the delay: still loading at 0.45 seconds, settled at 0.55. This holds for
  // failures too, so being offline or not initialised is reported after the same wait and not from
  // inside Load.
  h.StepSeconds(0.45);
  EXPECT_EQ(ad.state(), ads::AdState::kLoading);
  EXPECT_FALSE(ad.IsLoaded());
  h.StepSeconds(0.1);
  EXPECT_EQ(ad.IsLoaded(), c.loads);
  EXPECT_EQ(loaded, c.loads ? 1 : 0);
  EXPECT_EQ(errors.size(), c.loads ? 0u : 1u);
  // A single "requested" shows that the second Load was not even logged as a request.
  EXPECT_EQ(AdStates("interstitial"),
            (std::vector<std::string>{"requested", c.loads ? "loaded" : "failed"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, AdLoadTest,
                         ::testing::Values(LoadCase{"Online", true, false, true, true},
                                           LoadCase{"FailSetting", true, true, true, false},
                                           LoadCase{"Offline", true, false, false, false},
                                           LoadCase{"BeforeInit", false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdNetworkTest, CardTakesEveryPressAndItsCloseButtonClosesAtOnce) {
  Ready();
  // A game button right under the card's centre.
  engine::GameObject& canvas = h.CreateCanvas("game");
  engine::GameObject& under = canvas.AddChild("under");
  under.transform().SetSizeDelta({1080, 1920});
  under.AddComponent<engine::Image>();
  int game_clicks = 0;
  under.AddComponent<engine::Button>().AddListener([&] { ++game_clicks; });

  auto ad = Loaded<ads::InterstitialAd>();
  int opened = 0;
  std::vector<double> closed_at;
  ad->OnAdOpening += [&] { ++opened; };
  ad->OnAdClosed += [&] { closed_at.push_back(h.now()); };
  ASSERT_TRUE(ad->Show());
  // The opening event fires inside Show, before the next frame.
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(network->screenBusy());
  h.Step();

  h.Tap({540, 960});
  // The first tap hits the middle of the screen and this one a corner away from it, since a press
  // beside the card's content must be held back as well.
  h.Tap({20, 20});
  EXPECT_EQ(game_clicks, 0) << "the backdrop must swallow presses";
  EXPECT_TRUE(ad->IsShowing());

  engine::GameObject* close = h.scene().Find(ads::kCloseButtonName);
  ASSERT_NE(close, nullptr);
  // Press and release fall in separate frames, so the closing time can be pinned to the frame of
  // the release.
  h.Press(Centre(*close));
  h.Step();
  h.Release(Centre(*close));
  h.Step();
  ASSERT_EQ(closed_at.size(), 1u);
  EXPECT_DOUBLE_EQ(closed_at[0], h.now()) << "closed in the frame of the release";
  EXPECT_FALSE(network->screenBusy());
  EXPECT_EQ(ad->state(), ads::AdState::kUsed);
  EXPECT_EQ(CardsOnScreen(), 0u);
  EXPECT_FALSE(ad->Show()) << "a full-screen ad is spent once closed";
  EXPECT_EQ(AdStates("interstitial"),
            (std::vector<std::string>{"requested", "loaded", "shown", "closed"}));

  // The same tap that was swallowed before now reaches the game, which proves that the button was
  // live all along and that the closed card leaves nothing in the way.
  h.Tap({540, 960});
  EXPECT_EQ(game_clicks, 1);
}

TEST_F(AdNetworkTest, AtMostOneAdOnScreen) {
  Ready();
  auto interstitial = Loaded<ads::InterstitialAd>();
  auto rewarded = Loaded<ads::RewardedAd>();
  ads::BannerView banner(network, "unit", ads::AdSize::Banner(), ads::AdPosition::kBottom);
  banner.Load({});
  h.StepSeconds(0.6);
  std::vector<std::string> refusals, order;
  rewarded->OnAdFailedToShow += [&](const ads::AdError& e) { refusals.push_back(e.message); };
  rewarded->OnUserEarnedReward += [&](const ads::Reward&) { order.push_back("reward"); };
  rewarded->OnAdClosed += [&] { order.push_back("closed"); };

  ASSERT_TRUE(interstitial->Show());
  // The slot is held against another full-screen ad, a banner, and the shown ad itself. The
  // refusals below count one because just the rewarded ad has a handler attached.
  EXPECT_FALSE(rewarded->Show());
  EXPECT_FALSE(banner.Show());
  EXPECT_FALSE(interstitial->Show());
  h.Step();
  EXPECT_EQ(CardsOnScreen(), 1u);
  EXPECT_EQ(refusals.size(), 1u);
  EXPECT_TRUE(rewarded->IsLoaded()) << "a refused show keeps the ad for later";

  // Destroying the shown ad frees the screen without a closed event.
  interstitial->Destroy();
  h.Step();
  EXPECT_EQ(CardsOnScreen(), 0u);
  EXPECT_FALSE(interstitial->IsLoaded());

  ASSERT_TRUE(rewarded->Show());
  h.Step();
  h.Tap(Centre(*h.scene().Find(ads::kCloseButtonName)));
  // The reward comes before the closed event, so a game that resumes on closing already has it.
  EXPECT_EQ(order, (std::vector<std::string>{"reward", "closed"}));
  // The banner was refused earlier but not used up, so it can be shown without loading again once
  // the screen is free.
  ASSERT_TRUE(banner.Show());
  EXPECT_EQ(AdStates("interstitial"), (std::vector<std::string>{"requested", "loaded", "shown"}));
}

TEST_F(AdNetworkTest, AHandlerMayDestroyTheAdThatFires) {
  Ready();
  network->settings().failLoads = true;
  auto ad = std::make_unique<ads::InterstitialAd>(network, "unit");
  int later_handlers = 0;
  // The handler destroys the ad, and with it the event whose handlers are being run. Firing must
  // therefore not touch the ad after a handler returns, and it stops there: the handler added next
  // is not called.
  ad->OnAdFailedToLoad += [&](const ads::AdError&) { ad.reset(); };
  ad->OnAdFailedToLoad += [&](const ads::AdError&) { ++later_handlers; };
  ad->Load({});
  h.StepSeconds(0.6);
  EXPECT_EQ(ad, nullptr);
  EXPECT_EQ(later_handlers, 0);
}

}  // namespace

// With its art the card has a real big button: it, the close button and the back key each
// close the card once, and the card's words are drawn over the art, not inside it.
TEST_F(AdNetworkTest, TheCardsBigButtonAndTheBackKeyCloseItLikeItsCloseButton) {
  Ready();
  // One pixel is enough, as the card's size comes from the 900 x 1300 given to the sprite.
  auto art = std::make_shared<engine::Texture>(1, 1, engine::PixelFormat::kRgba32);
  network->settings().cardSprite =
      std::make_shared<engine::Sprite>(engine::Sprite{"card", {900, 1300}, art});
  network->settings().cardText = "Try KIDS mode!";
  struct Case {
    const char* how;
    std::function<void()> close;
  };
  // Each lambda looks up its button when it is called, not when the list is built: no card exists
  // yet, and every round puts up a new one.
  const std::vector<Case> cases = {
      {"big button", [&] { h.Tap(Centre(*h.scene().Find(ads::kCardButtonName))); }},
      {"back key",
       [&] {
         h.PressKey(engine::Key::kBack);
         h.Step();
       }},
      {"close button", [&] { h.Tap(Centre(*h.scene().Find(ads::kCloseButtonName))); }},
  };
  for (const Case& c : cases) {
    // Every way of closing needs a new ad, since one that has been closed can't be shown again.
    auto ad = Loaded<ads::InterstitialAd>();
    int closed = 0;
    ad->OnAdClosed += [&] { ++closed; };
    ASSERT_TRUE(ad->Show()) << c.how;
    h.Step();
    engine::GameObject* heading = h.scene().Find("heading");
    ASSERT_NE(heading, nullptr) << c.how;
    EXPECT_EQ(heading->GetComponent<engine::TextLabel>()->text, "Try KIDS mode!");
    c.close();
    // One more frame gives a second close the chance to show up, so the count of 1 below means
    // exactly once.
    h.Step();
    EXPECT_EQ(closed, 1) << c.how;
    EXPECT_EQ(CardsOnScreen(), 0u) << c.how;
    EXPECT_FALSE(network->screenBusy()) << c.how;
  }
}
