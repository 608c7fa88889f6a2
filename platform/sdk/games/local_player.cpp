// The local player's sign-in, completed through the main-thread queue.
#include "platform/sdk/games/local_player.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/engine/core/engine.h"
#include "platform/sdk/games/player_name.h"

namespace games {

namespace {

// The constructor settles the name once; Authenticate then queues Complete, which records the
// outcome, emits it as an event and hands it to the caller.
std::string_view LoginName() {
  const char* user = std::getenv("USER");
  return user != nullptr ? user : "";
}

}  // namespace

LocalPlayer::LocalPlayer(std::string name, bool failSignIn)
    : name_(SanitizePlayerName(name.empty() ? LoginName() : name)), fail_sign_in_(failSignIn) {}

void LocalPlayer::Authenticate(std::function<void(bool)> callback) {
  // With no engine there is no queue, so `callback` is dropped without being called.
  if (!engine::Engine::HasCurrent())
    return;
  // The queued lambda holds a raw `this`; this weak pointer expires with the player and guards it.
  std::weak_ptr<int> alive = alive_;
  engine::Engine::Current().mainThread().Post([this, alive, callback = std::move(callback)] {
    if (!alive.expired())
      Complete(callback);
  });
}

void LocalPlayer::Complete(const std::function<void(bool)>& callback) {
  // Read on completion, so SetSignInFails still counts after Authenticate.
  const bool ok = !fail_sign_in_;
  // A failure leaves an earlier success standing.
  if (ok)
    authenticated_ = true;
  if (engine::Engine::HasCurrent())
    engine::Engine::Current().events().Emit("sign_in", {{"ok", ok}});
  if (callback)
    callback(ok);
}

}  // namespace games
