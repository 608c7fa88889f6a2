// Names of the ad formats as the event log writes them.
#include "platform/sdk/ads/ad_types.h"

namespace ads {

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::kBanner:
      return "banner";
    case AdFormat::kInterstitial:
      return "interstitial";
    case AdFormat::kRewarded:
      return "rewarded";
  }
  return "unknown";
}

}  // namespace ads
