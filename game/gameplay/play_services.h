// The few services every game screen reaches for: tweens, random numbers, sounds and the
// canvas scale factor, each safe when its manager is missing (as in a bare test scene).
#pragma once

#include "game/presentation/audio_manager.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/core/engine.h"
#include "platform/tween/tween_system.h"

namespace play {

inline tween::TweenSystem& Tweens() {
  return tween::TweenSystem::Current();
}

inline engine::Random& RandomGenerator() {
  return engine::Engine::Current().random();
}

inline void PlayOneShot(const char* name) {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayOneShot(name);
}

inline void StopMusic() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->StopBGM();
}

// Screen pixels per canvas unit; 1 without a panel controller.
inline float ScaleFactor() {
  const Korvel::PanelController* controller = Korvel::PanelController::Instance();
  return controller != nullptr ? controller->GetScaleFactor() : 1.0f;
}

}  // namespace play
