// The game manager: frame rate, tween room, the services' start and the games-played count.
#include "game/shell/game_manager.h"

#include <string>

#include "game/services/advertising_manager.h"
#include "game/services/cloud_once_services.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_instance.h"
#include "platform/sdk/appservices/app.h"
#include "platform/tween/tween_system.h"

GameManager* GameManager::Instance() {
  return engine::SceneInstance<GameManager>::Get();
}

void GameManager::OnCreated() {
  engine::Engine::Current().time().SetTargetFrameRate(60);
}

void GameManager::Initialize() {
  tween::TweenSystem::Current().SetCapacity(2000, 50);
  AdvertisingManager::Instance()->Initialize();
  CloudOnceServices::Instance().Initialize();
  // The completion runs on the SDK's worker thread: it may touch only the SDK and the log.
  engine::Log& log = engine::Engine::Current().log();
  dependencyCheck = appservices::CheckAndFixDependenciesAsync(
      appServicesStatus, [&log](appservices::DependencyStatus status) {
        if (status == appservices::DependencyStatus::kAvailable) {
          appservices::App::DefaultInstance();
        } else {
          log.Error("app-services: not all of the SDK's dependencies could be resolved: " +
                    std::string(appservices::DependencyStatusName(status)));
        }
      });
}
