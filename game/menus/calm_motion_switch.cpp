// Flipping and showing calm motion.
#include "game/menus/calm_motion_switch.h"

#include "game/menus/button_sound.h"
#include "game/presentation/player_settings.h"
#include "platform/engine/core/game_object.h"

// Flips the stored calm-motion setting, then has Show read it back, so the pictures follow the
// setting itself. Show also runs on activation, and either picture may be missing.
void CalmMotionSwitch::OnClick_Switch() {
  PlayerSettings::SetCalmMotion(!PlayerSettings::CalmMotion());
  Show();
  PlayButtonSound();
}

void CalmMotionSwitch::Show() {
  const bool calm = PlayerSettings::CalmMotion();
  if (engine::Image* on = ImageOn.get())
    on->gameObject().SetActive(calm);
  if (engine::Image* off = ImageOff.get())
    off->gameObject().SetActive(!calm);
}
