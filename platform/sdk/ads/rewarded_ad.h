// A full-screen house ad that grants its reward when the player closes it.
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/ads/ad_unit.h"

namespace ads {

class RewardedAd : public AdUnit {
 public:
  RewardedAd(std::shared_ptr<AdNetwork> network, std::string unit_id)
      : AdUnit(std::move(network), AdFormat::kRewarded, std::move(unit_id)) {}

  // Shows the card when possible; otherwise fires OnAdFailedToShow with the reason.
  bool Show();

  AdEvent<const AdError&> OnAdFailedToShow;
  AdEvent<const Reward&> OnUserEarnedReward;

 private:
  engine::Ref<engine::GameObject> BuildCard() override;
  void BeforeClosed() override;
};

}  // namespace ads
