// Starts the game's services on the first frame and counts the games finished since the
// application started; the result screen uses the count to space out interstitials.
#pragma once

#include "platform/engine/core/component.h"
#include "platform/sdk/appservices/dependency_check.h"

class GameManager : public engine::Component {
 public:
  // Looks the manager up among the loaded objects on first use and after it was destroyed.
  static GameManager* Instance();

  // An interstitial follows every result whose game number is a multiple of this; 0 or less
  // means never. The scene sets it from the settings.
  int AdShowAfterGamePlayCount = 3;
  // What this build's app-services dependency check reports (a setting).
  appservices::DependencyStatus appServicesStatus = appservices::DependencyStatus::kAvailable;

  int GamePlayCount() const { return gamePlayCount; }
  void SetGamePlayCount(int count) { gamePlayCount = count; }

  void OnCreated() override;
  void OnFirstFrame() override { Initialize(); }
  void Initialize();

  // Blocks until the app-services check has reported; for an orderly quit and for tests.
  void WaitForDependencyCheck() { dependencyCheck.Wait(); }

 private:
  int gamePlayCount = 0;
  // Joined when the manager goes, so the check never outlives the log it writes to.
  appservices::DependencyCheck dependencyCheck;
};
