// A banner strip at one of the standard positions; it can be closed and shown again.
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/ads/ad_unit.h"

namespace ads {

class BannerView : public AdUnit {
 public:
  BannerView(std::shared_ptr<AdNetwork> network, std::string unit_id, AdSize size,
             AdPosition position)
      : AdUnit(std::move(network), AdFormat::kBanner, std::move(unit_id)),
        size_(size),
        position_(position) {}

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool Show() { return ShowCard(); }

 private:
  engine::Ref<engine::GameObject> BuildCard() override;
  AdState StateAfterClose() const override { return AdState::kLoaded; }

  AdSize size_;
  AdPosition position_;
};

}  // namespace ads
