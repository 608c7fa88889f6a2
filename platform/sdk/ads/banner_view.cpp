// The banner's strip.
#include "platform/sdk/ads/banner_view.h"

#include "platform/sdk/ads/ad_card.h"

namespace ads {

// Builds the strip; its close button holds a weak token, so a press after Destroy does nothing.
engine::Ref<engine::GameObject> BannerView::BuildCard() {
  return BuildBannerCard(network().settings(), size_, position_, [this, token = alive()] {
    if (!token.expired())
      CloseCard();
  });
}

}  // namespace ads
