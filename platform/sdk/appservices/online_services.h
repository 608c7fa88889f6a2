// Initialisation of the online services under an environment name. The result arrives as a
// job on the main-thread queue, never inside the call, as it would from a real service.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/engine/core/main_thread_queue.h"

namespace appservices {

struct InitializationOptions {
  std::string environmentName;
  InitializationOptions& SetEnvironmentName(std::string name) {
    environmentName = std::move(name);
    return *this;
  }
};

enum class InitializationResult { kSucceeded, kFailed };

// Fails for an empty environment name; every other name is accepted. Nothing is sent anywhere:
// this build keeps the online services on the device.
void InitializeOnlineServicesAsync(const InitializationOptions& options,
                                   engine::MainThreadQueue& main_thread,
                                   std::function<void(InitializationResult)> on_complete);

}  // namespace appservices
