// The volume staircase: choosing a step and showing the stored one.
#include "game/menus/volume_steps.h"

#include "game/menus/button_sound.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/player_settings.h"

int VolumeSteps::percent() const {
  return channel == Channel::kSound ? PlayerSettings::SoundVolume() : PlayerSettings::MusicVolume();
}

void VolumeSteps::OnClick_Step(int step) {
  const int chosen = step * PlayerSettings::kVolumeStep;
  if (AudioManager* audio = AudioManager::Instance()) {
    if (channel == Channel::kSound) {
      audio->SetSoundVolume(chosen);
    } else {
      audio->SetMusicVolume(chosen);
    }
  }
  Show();
  PlayButtonSound();
}

void VolumeSteps::Show() {
  // A volume between two steps lights the step below it.
  const int reached = percent() / PlayerSettings::kVolumeStep;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (engine::Image* image = steps[i].get())
      image->color = static_cast<int>(i) <= reached ? lit : unlit;
  }
}
