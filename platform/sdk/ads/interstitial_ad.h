// A full-screen house ad shown between games; spent once it has been shown and closed.
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/ads/ad_unit.h"

namespace ads {

class InterstitialAd : public AdUnit {
 public:
  InterstitialAd(std::shared_ptr<AdNetwork> network, std::string unit_id)
      : AdUnit(std::move(network), AdFormat::kInterstitial, std::move(unit_id)) {}

  // Shows the card when loaded and no other ad is on screen; otherwise does nothing.
  bool Show() { return ShowCard(); }

 private:
  engine::Ref<engine::GameObject> BuildCard() override;
};

}  // namespace ads
