// The bonus clock of the timed mode: its ringing, its hit test, and its pause and resume.
#pragma once

#include "game/presentation/simple_sprite_animator.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/object_ref.h"

class TimeBonus : public engine::Component {
 public:
  // Off on the copies that make up the flying clock, which show the template's still image.
  // Read once, on the first frame.
  bool isAnimatoinOn = true;

  void OnFirstFrame() override;
  void LoadAnimation();
  void PLayAnimation();
  // `touchPos` in screen pixels; the hit circle is centred on the clock's position.
  bool isTapped(engine::Vec2 touchPos) const;
  // Stops the animation and kills every tween on the clock, its stay timer included.
  void RemoveAllAction();
  // The clock's rect size in canvas units.
  engine::Vec2 GetSize() const;
  // Freezes the clock's tweens (and with them the time it has left) and stops the animation.
  void Pause();
  // Continues the tweens and starts the ringing over from its start.
  void Resume();

 private:
  Korvel::SimpleSpriteAnimator* Animator();

  engine::Ref<Korvel::SimpleSpriteAnimator> animator;
};
