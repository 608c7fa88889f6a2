// The house-ad network: its clock component, initialisation and the screen slot.
#include "platform/sdk/ads/ad_network.h"

#include <algorithm>
#include <utility>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/service_report.h"

namespace ads {

namespace {

// Drives the network's timers from the game clock, so loads finish deterministically.
class AdNetworkClock : public engine::Component {
 public:
  explicit AdNetworkClock(std::weak_ptr<AdNetwork> network) : network_(std::move(network)) {}
  void OnFrame() override {
    if (auto network = network_.lock())
      network->Tick(engine::Engine::Current().time().time());
  }

 private:
  // Weak, so the clock doesn't keep the network alive; once the network is gone, frames do
  // nothing.
  std::weak_ptr<AdNetwork> network_;
};

}  // namespace

std::shared_ptr<AdNetwork> AdNetwork::Create(engine::GameObject& host, NetworkSettings settings) {
  std::shared_ptr<AdNetwork> network(new AdNetwork(std::move(settings)));
  host.AddComponent<AdNetworkClock>(network);
  return network;
}

// The network counts as initialised only when the posted job runs, so loads checked before then
// still fail. The flag is set before `completion`, which may therefore start loads; if the network
// is gone by then, `completion` isn't called.
void AdNetwork::Initialize(std::function<void()> completion) {
  engine::ReportService("ad SDK", settings_.failLoads
                                      ? "house ads drawn by the game, every load failing"
                                      : "house ads drawn by the game (no ad network is contacted)");
  engine::Engine::Current().mainThread().Post(
      [weak = weak_from_this(), completion = std::move(completion)] {
        auto network = weak.lock();
        if (!network)
          return;
        network->initialized_ = true;
        if (completion)
          completion();
      });
}

// A negative delay counts as zero. At time 10, a delay of 2.5 is due at 12.5 and runs in the first
// tick at or after that.
void AdNetwork::After(double seconds, std::weak_ptr<const bool> alive, std::function<void()> job) {
  const double now = engine::Engine::Current().time().time();
  timers_.push_back({now + std::max(seconds, 0.0), std::move(alive), std::move(job)});
}

// An empty result means the load may go ahead; otherwise the first failing check gives the reason.
std::string AdNetwork::LoadFailure() const {
  if (!initialized_)
    return "the ad network is not initialised";
  if (settings_.failLoads)
    return "no fill";
  if (engine::Engine::Current().application().reachability() ==
      engine::NetworkReachability::kNotReachable)
    return "the network is not reachable";
  return {};
}

bool AdNetwork::TakeScreen(const engine::Ref<engine::GameObject>& card) {
  if (screenBusy() || !card)
    return false;
  on_screen_ = card;
  return true;
}

void AdNetwork::ReleaseScreen(const engine::Ref<engine::GameObject>& card) {
  // Only the card holding the slot can free it, so a late release from an earlier card leaves the
  // current one in place.
  if (on_screen_ == card)
    on_screen_.Reset();
}

void AdNetwork::Tick(double now) {
  // A card closed by other means (its object destroyed) frees the slot by itself.
  if (engine::GameObject* card = on_screen_.get(); card != nullptr && card->destroyed())
    on_screen_.Reset();
  std::vector<Timer> due;
  // Timers still waiting move to the front. Due jobs run in the order they were added, not by due
  // time: at 5, timers due at 4, 7 and 3 run as 4, then 3.
  auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                     [now](const Timer& t) { return t.due > now; });
  std::move(split, timers_.end(), std::back_inserter(due));
  timers_.erase(split, timers_.end());
  // Jobs may schedule new timers; those wait for a later frame.
  for (Timer& timer : due) {
    // Tested just before each job, because an earlier job in this batch may have ended that ad's
    // life.
    if (!timer.alive.expired())
      timer.job();
  }
}

}  // namespace ads
