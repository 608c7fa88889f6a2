// The developer's preview screen: plays the "Idle", "Walk" and "Dash" sequences on an animator
// and drops still copies of an ant, from the keys A, S and D.
#pragma once

#include <functional>

#include "game/presentation/simple_sprite_animator.h"
#include "game/shell/base_panel.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object_ref.h"

class DemoPanel : public Korvel::BasePanel {
 public:
  engine::Ref<Korvel::SimpleSpriteAnimator> spriteAnimator;
  // Fills a fresh object as the ant to copy; it is placed by its own local placement.
  std::function<void(engine::GameObject&)> antTemplate;

  // No fade and no OnCompleteTransition: the preview shows at once.
  void OnActivated() override;
  void OnDeactivated() override;
  void OnFrame() override;

  void PlayIdle() { Play("Idle"); }
  void PlayWalk() { Play("Walk"); }
  void PlayDash() { Play("Dash"); }
  void CreatAnts();

 private:
  void Play(const char* name);
};
