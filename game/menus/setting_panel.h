// The settings screen: the sound and music switches, the language, the credits and the way
// back home.
#pragma once

#include "game/shell/base_panel.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

class SettingPanel : public Korvel::BasePanel {
 public:
  engine::Ref<engine::Image> ImageSoundOn;
  engine::Ref<engine::Image> ImageSoundOff;
  engine::Ref<engine::Image> ImageMusicOn;
  engine::Ref<engine::Image> ImageMusicOff;
  engine::Ref<engine::Button> buttonSound;
  engine::Ref<engine::Button> buttonMusic;
  engine::Ref<engine::Button> buttonBack;
  // The language in use, by its own name.
  engine::Ref<engine::TextLabel> languageName;

  void OnActivated() override;
  void OnDeactivated() override;
  void OnFrame() override;

  void OnCLick_ButtonBack();
  void OnClick_SoundButton();
  void OnClick_MusicButton();
  void OnClick_CreditButton();
  // Steps to the next (1) or previous (-1) language; every word on screen changes at once.
  void OnClick_Language(int step);
  // Shows each switch's stored state and the language in use.
  void SetProperties();
};
