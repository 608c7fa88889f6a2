// The settings screen: the sound and music switches, the credits and the way back home.
#pragma once

#include "game/shell/base_panel.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

class SettingPanel : public Korvel::BasePanel {
 public:
  engine::Ref<engine::Image> ImageSoundOn;
  engine::Ref<engine::Image> ImageSoundOff;
  engine::Ref<engine::Image> ImageMusicOn;
  engine::Ref<engine::Image> ImageMusicOff;
  engine::Ref<engine::Button> buttonSound;
  engine::Ref<engine::Button> buttonMusic;
  engine::Ref<engine::Button> buttonBack;

  void OnActivated() override;
  void OnDeactivated() override;
  void OnFrame() override;

  void OnCLick_ButtonBack();
  void OnClick_SoundButton();
  void OnClick_MusicButton();
  void OnClick_CreditButton();
  // Shows each switch's stored state.
  void SetProperties();
};
