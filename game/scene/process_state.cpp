// The one reset of the game's process-wide state.
#include "game/scene/process_state.h"

#include <optional>

#include "game/menus/game_over_panel.h"
#include "game/services/advertising_config.h"
#include "game/services/cloud_once_services.h"
#include "game/shell/global_variable.h"
#include "platform/sdk/share/share_sheet.h"

// Clears what would otherwise outlive a scene: the summary becomes a fresh TIME record at 0, the
// picture is dropped, and null or an empty optional replaces the services link, advertising
// settings and share sheet.
void ResetProcessState() {
  GlobalVariable::ResetToStartValues();
  GameOverPanel::currentGameOverSummary = GameOverSummary(GameOverType::TIME, 0.0f);
  GameOverPanel::gameplaySS.reset();
  CloudOnceServices::Configure(nullptr);
  Korvel::Advertising::AdvertisingConfig::Provide(std::nullopt);
  share::ShareSheet::Install(nullptr);
}
