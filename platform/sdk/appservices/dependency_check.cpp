// The dependency check of the app-services SDK, finished on a worker thread (in place in a
// build without threads).
#include "platform/sdk/appservices/dependency_check.h"

#include <array>
#include <utility>

#include "platform/engine/core/threads.h"

namespace appservices {

namespace {

// Reports a chosen dependency status through a callback, on a worker thread that the returned
// DependencyCheck owns and joins. Status names are looked up by enum value, so this table must
// keep the order of DependencyStatus.
constexpr std::array<std::string_view, 8> kNames = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdateRequired",
    "UnavailableUpdating", "UnavailableOther",
};

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  const auto index = static_cast<std::size_t>(status);
  // A value beyond the table, such as 8 cast to the enum, takes the fallback instead of reading
  // past the end.
  return index < kNames.size() ? kNames[index] : "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name)
      return static_cast<DependencyStatus>(i);
  }
  return std::nullopt;
}

DependencyCheck& DependencyCheck::operator=(DependencyCheck&& other) noexcept {
  if (this != &other) {
    // Assigning over a joinable std::thread ends the program, so the old worker is joined first.
    Wait();
    worker_ = std::move(other.worker_);
  }
  return *this;
}

void DependencyCheck::Wait() {
  // A thread cannot join itself, so a call from the callback's own thread returns at once.
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
    worker_.join();
}

DependencyCheck CheckAndFixDependenciesAsync(DependencyStatus outcome,
                                             std::function<void(DependencyStatus)> on_complete) {
  DependencyCheck check;
  // Without threads the callback has already returned when the caller gets the handle, which holds
  // no worker.
  if constexpr (!engine::kHasThreads) {
    if (on_complete)
      on_complete(outcome);
    return check;
  }
  check.worker_ = std::thread([outcome, done = std::move(on_complete)] {
    if (done)
      done(outcome);
  });
  return check;
}

}  // namespace appservices
