// The interstitial's card.
#include "platform/sdk/ads/interstitial_ad.h"

#include "platform/sdk/ads/ad_card.h"

namespace ads {

// Builds the full-screen card, whose close button reaches CloseCard only while the ad's token is
// alive.
engine::Ref<engine::GameObject> InterstitialAd::BuildCard() {
  return BuildFullScreenCard(network().settings(), [this, token = alive()] {
    if (!token.expired())
      CloseCard();
  });
}

}  // namespace ads
