// The click every menu button makes, through the audio manager.
#include "game/menus/button_sound.h"

#include "game/presentation/audio_manager.h"

void PlayButtonSound() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayOneShot("button", 1.0f);
}
