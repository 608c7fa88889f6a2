// The credits pop-up over the settings screen: it pops in with a scale and a small bounce, and
// shrinks and fades away when closed.
#pragma once

#include <functional>

#include "game/shell/base_panel.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/tween/tween.h"

class CreditPopUp : public Korvel::BasePanel {
 public:
  static constexpr float kBounce = 25.0f;

  engine::Ref<engine::GameObject> ImageCreditPopUP;
  engine::Ref<engine::GameObject> ButtonCross;
  engine::Ref<engine::FadeGroup> canvasGroup;
  tween::Tween fadeTween;
  float animationTime = 0.3f;

  void OnCreated() override;
  // No fade through black: the pop-up brings its own animation.
  void OnActivated() override { EnableAnimation(); }

  void EnableAnimation();
  void DisableAnimation();
  void OnCLick_BtnCross();
  void FadeIn(float duration);
  void FadeOut(float duration);
  // Darkens the card to black over `duration`, in step with the fade of the screen beneath,
  // which cannot reach a card drawn above it.
  void FadeToBlack(float duration);

 private:
  void Fade(float endValue, float duration, std::function<void()> onEnd);
  void SetGroup(float alpha, bool live);
  // The card's bounce up by kBounce and back, the second half eased by `back`.
  void Bounce(tween::Ease back);
  // The black over the card, made on first use; none without a card.
  engine::FadeGroup* Shade();
};
