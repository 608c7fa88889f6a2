// The selection page's buttons and the stored element choices.
#include "game/menus/selection_page.h"

#include "game/gameplay/players.h"
#include "game/menus/button_sound.h"
#include "game/presentation/audio_manager.h"
#include "game/services/back_key.h"
#include "game/shell/enum_names.h"
#include "game/shell/game_events.h"
#include "game/shell/global_variable.h"
#include "platform/engine/core/engine.h"

namespace {

void StopMusic() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->StopBGM();
}

}  // namespace

void SelectionPage::OnFrame() {
  if (BackKeyReachesPanels())
    OnCLick_ButtonBack();
}

void SelectionPage::OnCLick_ButtonBack() {
  PlayButtonSound();
  ClosePanelWithTransition(Korvel::PanelId::ModesPanel);
}

void SelectionPage::OnClick_ButtonStart() {
  PlayButtonSound();
  switch (GlobalVariable::currentGameType) {
    case Korvel::GamePlayType::Kid:
      StopMusic();
      ClosePanelWithTransition(Korvel::PanelId::KidMode);
      break;
    case Korvel::GamePlayType::Survival:
      StopMusic();
      ClosePanelWithTransition(Korvel::PanelId::SurvivalMode);
      break;
    case Korvel::GamePlayType::Time:
      break;
  }
}

std::string SelectionPage::GetPlayerPrefSelectedElement(ELementType elementType) {
  const char* mode =
      GlobalVariable::currentGameType == Korvel::GamePlayType::Survival ? "survivals" : "kids";
  return std::string(mode) + "-" + std::string(EnumName(elementType));
}

// The choices are the current player's: their store key is the name under the player's keys.
int SelectionPage::GetSavedElementData(const std::string& name) {
  return engine::Engine::Current().store().GetInt(Players::CurrentKey(name), 1);
}

void SelectionPage::SetSavedElementData(const std::string& name, int elementNo) {
  engine::KeyValueStore& store = engine::Engine::Current().store();
  const std::string key = Players::CurrentKey(name);
  // Every showing stores its choice; only a real change is worth a write to disk.
  if (!store.HasKey(key) || store.GetInt(key) != elementNo) {
    store.SetInt(key, elementNo);
    store.Save();
  }
  GameEvent("element_chosen", {{"key", name}, {"number", static_cast<long long>(elementNo)}});
}
