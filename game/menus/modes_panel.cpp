// The mode chooser's buttons and back key.
#include "game/menus/modes_panel.h"

#include "game/menus/button_sound.h"
#include "game/presentation/audio_manager.h"
#include "game/services/back_key.h"
#include "game/shell/global_variable.h"

void ModesPanel::OnFrame() {
  if (BackKeyReachesPanels())
    OnCLick_ButtonBack();
}

void ModesPanel::OnCLick_ButtonBack() {
  PlayButtonSound();
  ClosePanelWithTransition(Korvel::PanelId::HomePanel);
}

// The timed game brings its own music; the other two keep the menu music on the selection page.
// currentGameType keeps the last survival or kids choice: the timed game does not read it.
void ModesPanel::OnClick_TimeMode() {
  PlayButtonSound();
  if (AudioManager* audio = AudioManager::Instance())
    audio->StopBGM();
  ClosePanelWithTransition(Korvel::PanelId::TimeModePanel);
}

void ModesPanel::OnClick_SurvivalMode() {
  PlayButtonSound();
  GlobalVariable::currentGameType = Korvel::GamePlayType::Survival;
  ClosePanelWithTransition(Korvel::PanelId::SelectionPanel);
}

void ModesPanel::OnClick_KidMode() {
  PlayButtonSound();
  GlobalVariable::currentGameType = Korvel::GamePlayType::Kid;
  ClosePanelWithTransition(Korvel::PanelId::SelectionPanel);
}
