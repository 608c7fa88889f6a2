// The online-services initialisation, completed through the main-thread queue.
#include "platform/sdk/appservices/online_services.h"

#include <utility>

#include "platform/engine/core/service_report.h"

namespace appservices {

// Settles the result at once from the environment name but hands it over in a main-thread job, so
// the caller must not expect it when this call returns. The job owns the result and the callback;
// options is not needed afterwards.
void InitializeOnlineServicesAsync(const InitializationOptions& options,
                                   engine::MainThreadQueue& main_thread,
                                   std::function<void(InitializationResult)> on_complete) {
  engine::ReportService("app services", "on this device only (nothing is sent)");
  const InitializationResult result = options.environmentName.empty()
                                          ? InitializationResult::kFailed
                                          : InitializationResult::kSucceeded;
  main_thread.Post([result, done = std::move(on_complete)] {
    if (done)
      done(result);
  });
}

}  // namespace appservices
