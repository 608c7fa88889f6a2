// The online-services start: a routine that asks once and waits for the answer.
#include "game/shell/initialize_online_services.h"

#include <memory>

#include "platform/engine/core/engine.h"
#include "platform/sdk/appservices/online_services.h"

void InitializeOnlineServices::OnFirstFrame() {
  StartRoutine("Initialize", Initialize());
}

engine::Routine InitializeOnlineServices::Initialize() {
  // Shared with the completion, which may arrive after this component has gone.
  auto answered = std::make_shared<bool>(false);
  appservices::InitializationOptions options;
  options.SetEnvironmentName(environment);
  appservices::InitializeOnlineServicesAsync(
      options, engine::Engine::Current().mainThread(),
      [answered](appservices::InitializationResult) { *answered = true; });
  while (!*answered)
    co_await engine::WaitEndOfFrame{};
  finished_ = true;
}
