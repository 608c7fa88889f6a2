// The settings screen's switches and buttons.
#include "game/menus/setting_panel.h"

#include "game/menus/button_sound.h"
#include "game/menus/credit_pop_up.h"
#include "game/presentation/audio_manager.h"
#include "game/services/back_key.h"
#include "game/shell/language.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"

namespace {

void Show(const engine::Ref<engine::Image>& image, bool on) {
  if (engine::Image* i = image.get())
    i->gameObject().SetActive(on);
}

}  // namespace

void SettingPanel::OnActivated() {
  TransitioanAnimation();
  SetProperties();
}

// The credits pop-up belongs to this screen: a press on its button during the fade out must not
// leave it open over the next screen.
void SettingPanel::OnDeactivated() {
  if (Korvel::PanelController* controller = Korvel::PanelController::Instance())
    controller->ClosePanel(Korvel::PanelId::Credit);
}

void SettingPanel::OnFrame() {
  if (BackKeyReachesPanels())
    OnCLick_ButtonBack();
}

void SettingPanel::SetProperties() {
  AudioManager* audio = AudioManager::Instance();
  const bool music = audio == nullptr || audio->isEnabledBGM();
  const bool sound = audio == nullptr || audio->isEnabledSFX();
  Show(ImageMusicOn, music);
  Show(ImageMusicOff, !music);
  Show(ImageSoundOn, sound);
  Show(ImageSoundOff, !sound);
  if (engine::TextLabel* label = languageName.get()) {
    const GameLanguage* language =
        FindGameLanguage(engine::Engine::Current().translator().language());
    label->text = language != nullptr ? language->name : "";
  }
}

void SettingPanel::OnClick_Language(int step) {
  ChooseLanguage(NeighbourLanguage(step));
  SetProperties();
  PlayButtonSound();
}

// The click sound comes after the switch, so switching sound off is silent and on is heard.
void SettingPanel::OnClick_SoundButton() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->SetSFXOnOff(!audio->isEnabledSFX());
  SetProperties();
  PlayButtonSound();
}

void SettingPanel::OnClick_MusicButton() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->SetBGOnOff(!audio->isEnabledBGM());
  SetProperties();
  PlayButtonSound();
}

void SettingPanel::OnClick_CreditButton() {
  PlayButtonSound();
  if (Korvel::PanelController* controller = Korvel::PanelController::Instance())
    controller->OpenPanel(Korvel::PanelId::Credit);
}

void SettingPanel::OnCLick_ButtonBack() {
  PlayButtonSound();
  // The credits card draws above this screen's fade to black, so it darkens with it.
  if (Korvel::PanelController* controller = Korvel::PanelController::Instance()) {
    if (auto* credits =
            dynamic_cast<CreditPopUp*>(controller->GetPanelIfOpen(Korvel::PanelId::Credit)))
      credits->FadeToBlack(halfTransitionTime);
  }
  ClosePanelWithTransition(Korvel::PanelId::HomePanel);
}
