// The rewarded ad's card, its refusals and the reward granted on close.
#include "platform/sdk/ads/rewarded_ad.h"

#include "platform/sdk/ads/ad_card.h"

namespace ads {

bool RewardedAd::Show() {
  if (ShowCard())
    return true;
  if (destroyed())
    return false;
  const char* reason =
      IsLoaded() ? "another ad is on screen" : (IsShowing() ? "already shown" : "not loaded");
  OnAdFailedToShow.Fire(alive(), AdError{reason});
  return false;
}

engine::Ref<engine::GameObject> RewardedAd::BuildCard() {
  return BuildFullScreenCard(network().settings(), [this, token = alive()] {
    if (!token.expired())
      CloseCard();
  });
}

void RewardedAd::BeforeClosed() {
  OnUserEarnedReward.Fire(alive(), Reward{});
}

}  // namespace ads
