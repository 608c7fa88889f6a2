// What banner, interstitial and rewarded ads share: the unit identifier, the load states, the
// card on screen and the four common events. Destroying the object never touches the scene (it
// may be going down too); Destroy() is the call that takes a shown card away.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/core/object_ref.h"
#include "platform/sdk/ads/ad_event.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/sdk/ads/ad_types.h"

namespace engine {
class GameObject;
}

namespace ads {

enum class AdState { kIdle, kLoading, kLoaded, kFailed, kShowing, kUsed, kDestroyed };

class AdUnit {
 public:
  AdUnit(const AdUnit&) = delete;
  AdUnit& operator=(const AdUnit&) = delete;
  virtual ~AdUnit() = default;

  const std::string& adUnitId() const { return unit_id_; }
  AdFormat format() const { return format_; }
  AdState state() const { return state_; }

  // Starts a load that reports back after the network's load delay. Ignored while a load is
  // under way, while shown and once destroyed.
  void Load(const AdRequest& request);
  bool IsLoaded() const { return state_ == AdState::kLoaded; }
  bool IsShowing() const { return state_ == AdState::kShowing; }
  // Takes the card off screen without a closed event and silences every event for good.
  void Destroy();
  bool destroyed() const { return state_ == AdState::kDestroyed; }

  AdEvent<> OnAdLoaded;
  AdEvent<const AdError&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;

 protected:
  AdUnit(std::shared_ptr<AdNetwork> network, AdFormat format, std::string unit_id);

  // Puts the kind's card on screen if loaded and the screen is free; false otherwise.
  bool ShowCard();
  virtual engine::Ref<engine::GameObject> BuildCard() = 0;
  // The state a closed ad returns to: a banner can be shown again, a full-screen ad is spent.
  virtual AdState StateAfterClose() const { return AdState::kUsed; }
  // Runs between taking the card away and the closed event; may end the ad's life.
  virtual void BeforeClosed() {}
  // The card's close button: frees the screen, then the events.
  void CloseCard();

  AdNetwork& network() { return *network_; }
  std::weak_ptr<const bool> alive() const { return alive_; }
  void Emit(std::string_view state) const;

 private:
  void FinishLoad();

  std::shared_ptr<AdNetwork> network_;
  AdFormat format_;
  std::string unit_id_;
  AdState state_ = AdState::kIdle;
  // Expires when the ad is destroyed; pending loads and card buttons check it.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  engine::Ref<engine::GameObject> card_;
};

}  // namespace ads
