// The bonus clock.
#include "game/gameplay/time_bonus.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/sprite_animation.h"
#include "game/presentation/sprite_manager.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/core/game_object.h"
#include "platform/tween/tween_system.h"

namespace {

// Rings, hit-tests and freezes a bonus clock. On the first frame LoadAnimation registers the ring
// before PLayAnimation starts it by the same name; both reach the animator through Animator and do
// nothing without one. TimeMode hangs the stay timer on this transform as a tween, so Pause and
// Resume hold and continue it, and RemoveAllAction ends it.
constexpr const char* kRingAnimation = "ring";

}  // namespace

void TimeBonus::OnFirstFrame() {
  if (isAnimatoinOn) {
    LoadAnimation();
    PLayAnimation();
  }
}

// Looks the component up on first use and keeps the reference; while none is found, the next call
// searches again.
Korvel::SimpleSpriteAnimator* TimeBonus::Animator() {
  if (!animator)
    animator = engine::Ref<Korvel::SimpleSpriteAnimator>(
        gameObject().GetComponent<Korvel::SimpleSpriteAnimator>());
  return animator.get();
}

void TimeBonus::LoadAnimation() {
  Korvel::SimpleSpriteAnimator* clock = Animator();
  if (clock == nullptr)
    return;
  // Without a SpriteManager the atlas stays as it was, and the animation is still added.
  if (const SpriteManager* sprites = SpriteManager::Instance())
    clock->spriteAtlas = sprites->antAtlas;
  auto frames = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"clock_1", "clock_2", "clock_3"});
  clock->AddAnimation(Korvel::SpriteAnimation(kRingAnimation, GlobalVariable::antAnimationSpeed,
                                              true, std::move(frames)));
}

void TimeBonus::PLayAnimation() {
  if (Korvel::SimpleSpriteAnimator* clock = Animator())
    clock->PlayAnimation(kRingAnimation);
}

bool TimeBonus::isTapped(engine::Vec2 touchPos) const {
  const Korvel::PanelController* controller = Korvel::PanelController::Instance();
  const float scale = controller != nullptr ? controller->GetScaleFactor() : 1.0f;
  const engine::Vec2 size = GetSize();
  // Half the diagonal, so the circle passes through the rect's corners and takes in a little
  // beyond its sides. A 60 by 80 clock has a diagonal of 100: its reach is 50 pixels at scale 1
  // and 100 at scale 2.
  const float reach = 0.5f * std::sqrt(size.x * size.x + size.y * size.y) * scale;
  return (touchPos - transform().position().xy()).Length() <= reach;
}

void TimeBonus::RemoveAllAction() {
  if (Korvel::SimpleSpriteAnimator* clock = Animator())
    clock->StopAnimation();
  tween::TweenSystem::Current().Kill(transform());
}

engine::Vec2 TimeBonus::GetSize() const {
  return transform().size();
}

void TimeBonus::Pause() {
  tween::TweenSystem::Current().Pause(transform());
  if (Korvel::SimpleSpriteAnimator* clock = Animator())
    clock->StopAnimation();
}

void TimeBonus::Resume() {
  tween::TweenSystem::Current().Play(transform());
  PLayAnimation();
}
