// The back key and the services' screens over the game.
#include "game/services/back_key.h"

#include "game/services/advertising_manager.h"
#include "game/services/cloud_once_services.h"
#include "game/shell/grown_up_gate.h"
#include "platform/engine/core/engine.h"

bool BackKeyReachesPanels() {
  return engine::Engine::Current().input().backKeyDown() &&
         !CloudOnceServices::Instance().IsLeaderBoardShowing() &&
         !AdvertisingManager::Instance()->IsInterestitialShowing() && !GrownUpGate::IsOpen();
}
