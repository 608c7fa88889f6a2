// The main menu.
#include "game/menus/home_panel.h"

#include "game/presentation/audio_manager.h"
#include "platform/engine/engine.h"

void HomePanel::OnActivated() {
  if (firstOpen) {
    firstOpen = false;
    OnCompleteTransition();
    return;
  }
  TransitioanAnimation();
}

void HomePanel::OnFrame() {
  // The back key on the main menu quits.
  if (engine::Engine::Current().input().backKeyDown())
    engine::Engine::Current().application().Quit();
}

void HomePanel::OnClick_ModeButton() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayOneShot("button");
  ClosePanelWithTransition(Korvel::PanelId::ModesPanel);
}
