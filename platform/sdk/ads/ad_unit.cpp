// The load, show and close life of every house ad.
#include "platform/sdk/ads/ad_unit.h"

#include <utility>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/sdk/ads/ad_card.h"

namespace ads {

// Moves an ad through its states: Load starts a timer on the network, FinishLoad settles it as
// loaded or failed, ShowCard claims the network's one screen slot and CloseCard gives it back.
// Event handlers run inside these calls and may end the ad, so the state is set before an event
// fires, and a weak copy of alive_ tells whether the ad is still there.
AdUnit::AdUnit(std::shared_ptr<AdNetwork> network, AdFormat format, std::string unit_id)
    : network_(std::move(network)), format_(format), unit_id_(std::move(unit_id)) {}

void AdUnit::Emit(std::string_view state) const {
  const engine::EventLog& events = engine::Engine::Current().events();
  if (!events.active())
    return;
  events.Emit("ad", {{"kind", std::string(AdFormatName(format_))}, {"state", std::string(state)}});
}

void AdUnit::Load(const AdRequest&) {
  if (state_ == AdState::kLoading || state_ == AdState::kShowing || destroyed())
    return;
  state_ = AdState::kLoading;
  Emit("requested");
  // The job holds a bare this; the network drops it once alive_ has expired, so a load pending at
  // Destroy never reaches FinishLoad.
  network_->After(network_->settings().loadSeconds, alive_, [this] { FinishLoad(); });
}

void AdUnit::FinishLoad() {
  const std::string failure = network_->LoadFailure();
  const std::weak_ptr<const bool> token = alive_;
  if (failure.empty()) {
    state_ = AdState::kLoaded;
    Emit("loaded");
    OnAdLoaded.Fire(token);
  } else {
    state_ = AdState::kFailed;
    Emit("failed");
    OnAdFailedToLoad.Fire(token, AdError{failure});
  }
}

bool AdUnit::ShowCard() {
  if (state_ != AdState::kLoaded || network_->screenBusy())
    return false;
  const std::weak_ptr<const bool> token = alive_;
  engine::Ref<engine::GameObject> card = BuildCard();
  // TakeScreen has the last word on the slot; a refused card is removed here because card_ does
  // not hold it yet.
  if (!network_->TakeScreen(card)) {
    RemoveCard(card);
    return false;
  }
  card_ = card;
  state_ = AdState::kShowing;
  Emit("shown");
  OnAdOpening.Fire(token);
  return true;
}

void AdUnit::CloseCard() {
  if (state_ != AdState::kShowing)
    return;
  RemoveCard(card_);
  network_->ReleaseScreen(card_);
  card_.Reset();
  state_ = StateAfterClose();
  Emit("closed");
  // Taken before BeforeClosed, which may end the ad: after that call this local token must be
  // checked before any member is touched.
  const std::weak_ptr<const bool> token = alive_;
  BeforeClosed();
  if (!token.expired())
    OnAdClosed.Fire(token);
}

void AdUnit::Destroy() {
  if (destroyed())
    return;
  if (card_) {
    RemoveCard(card_);
    network_->ReleaseScreen(card_);
    card_.Reset();
  }
  state_ = AdState::kDestroyed;
  alive_.reset();
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
}

}  // namespace ads
