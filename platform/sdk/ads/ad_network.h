// The house-ad network: initialisation, the settings every ad reads, the simulated load delay
// and the one screen slot that at most one ad may hold.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/object_ref.h"
#include "platform/engine/media/sprite.h"
#include "platform/sdk/ads/ad_types.h"

namespace engine {
class GameObject;
}

namespace ads {

struct NetworkSettings {
  // Game time a load takes before it reports back.
  double loadSeconds = 0.5;
  // Every load fails: lets the retry paths run without going offline.
  bool failLoads = false;
  // Art for the cards; without it the card is a plain coloured panel.
  engine::SpriteRef cardSprite;
  engine::SpriteRef closeSprite;
  // The full-screen card's words, drawn over its art: a heading over the art's top band,
  // a line under the picture and the word on its big button, which closes the card like the
  // close button. Banners and the card without art show `cardText` alone.
  std::string cardText = "Try SURVIVAL mode!";
  std::string cardTagline = "Save the cake from the hungry ants!";
  std::string cardButtonText = "OK!";
};

class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
 public:
  // The network keeps its clock as a component on `host`; it stops when the host goes.
  static std::shared_ptr<AdNetwork> Create(engine::GameObject& host, NetworkSettings settings = {});

  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // Starts the network. The completion is posted to the engine's main-thread queue, so it runs
  // at the start of a later frame, never inside this call.
  void Initialize(std::function<void()> completion);
  bool initialized() const { return initialized_; }

  NetworkSettings& settings() { return settings_; }
  const NetworkSettings& settings() const { return settings_; }

  // Runs `job` on the first frame whose clock is at least now + seconds, unless `alive` has
  // expired by then.
  void After(double seconds, std::weak_ptr<const bool> alive, std::function<void()> job);
  // The reason a load ending now fails, or empty when it succeeds.
  std::string LoadFailure() const;

  // The screen slot: an ad's card object, or none.
  bool screenBusy() const { return static_cast<bool>(on_screen_); }
  bool TakeScreen(const engine::Ref<engine::GameObject>& card);
  void ReleaseScreen(const engine::Ref<engine::GameObject>& card);

  // Called by the clock component once a frame.
  void Tick(double now);

 private:
  explicit AdNetwork(NetworkSettings settings) : settings_(std::move(settings)) {}

  struct Timer {
    double due;
    std::weak_ptr<const bool> alive;
    std::function<void()> job;
  };
  NetworkSettings settings_;
  bool initialized_ = false;
  std::vector<Timer> timers_;
  engine::Ref<engine::GameObject> on_screen_;
};

}  // namespace ads
