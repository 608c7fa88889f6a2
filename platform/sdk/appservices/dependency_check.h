// The app-services SDK's check of what it needs on the device. The check finishes on a worker
// thread; its callback runs there and may touch only the SDK and the (thread-safe) log.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <thread>

namespace appservices {

// The first value means every dependency is available; the others say why not.
enum class DependencyStatus {
  kAvailable,
  kUnavailableDisabled,
  kUnavailableInvalid,
  kUnavailableMissing,
  kUnavailablePermission,
  kUnavailableUpdateRequired,
  kUnavailableUpdating,
  kUnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);
// The status of that name (as DependencyStatusName writes it); nullopt for any other text.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

// One running check. Move-only; waiting for the worker is part of letting it go, so whatever
// the callback uses only has to outlive this handle.
class DependencyCheck {
 public:
  DependencyCheck() = default;
  DependencyCheck(DependencyCheck&&) noexcept = default;
  DependencyCheck& operator=(DependencyCheck&& other) noexcept;
  DependencyCheck(const DependencyCheck&) = delete;
  DependencyCheck& operator=(const DependencyCheck&) = delete;
  ~DependencyCheck() { Wait(); }

  bool running() const { return worker_.joinable(); }
  // Blocks until the callback has returned; does nothing when no check runs.
  void Wait();

 private:
  friend DependencyCheck CheckAndFixDependenciesAsync(DependencyStatus,
                                                      std::function<void(DependencyStatus)>);
  std::thread worker_;
};

// Checks (and, where it could, fixes) the dependencies. This desktop build has nothing to
// fix: the check reports `outcome`, which the game's settings choose, so every path of the
// caller can be exercised.
DependencyCheck CheckAndFixDependenciesAsync(DependencyStatus outcome,
                                             std::function<void(DependencyStatus)> on_complete);

}  // namespace appservices
