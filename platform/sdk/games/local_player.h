// The player on this device as the games service sees them: a name and the signed-in flag.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace games {

class LocalPlayer {
 public:
  // An empty name takes the login name from the environment (USER), else "Player"; either is
  // cleaned by SanitizePlayerName (one line of at most 32 characters).
  LocalPlayer(std::string name, bool failSignIn);
  LocalPlayer(const LocalPlayer&) = delete;
  LocalPlayer& operator=(const LocalPlayer&) = delete;

  const std::string& userName() const { return name_; }
  bool authenticated() const { return authenticated_; }

  // Starts a sign-in. It completes at the start of a later frame through the engine's
  // main-thread queue, never inside this call: the flag is set first, then `callback` runs
  // once with the result. A player destroyed before then drops the completion.
  void Authenticate(std::function<void(bool)> callback);

  // Lets tests and settings make every later sign-in fail (or succeed again).
  void SetSignInFails(bool fails) { fail_sign_in_ = fails; }

 private:
  void Complete(const std::function<void(bool)>& callback);

  std::string name_;
  bool fail_sign_in_;
  bool authenticated_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace games
