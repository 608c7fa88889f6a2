// The credits pop-up's entry and exit animations.
#include "game/menus/credit_pop_up.h"

#include <utility>

#include "game/presentation/audio_manager.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween_system.h"

// Animates the credits card in and out and closes the panel when the exit ends. EnableAnimation
// and DisableAnimation each run three things side by side: a fade of canvasGroup, a scale of the
// card and a bounce. canvasGroup also gates input, so closing switches it off at once while the
// picture is still fading. The card and the group may be missing, and each step tests for what it
// uses.
void CreditPopUp::OnCreated() {
  panelId = Korvel::PanelId::Credit;
  canvasGroup = engine::MakeRef(gameObject().GetComponent<engine::FadeGroup>());
}

void CreditPopUp::SetGroup(float alpha, bool live) {
  if (engine::FadeGroup* group = canvasGroup.get()) {
    // A negative alpha means leave the transparency alone, so input can be switched without
    // disturbing a running fade.
    if (alpha >= 0.0f)
      group->alpha = alpha;
    group->interactable = live;
    group->blocksInput = live;
  }
}

void CreditPopUp::Bounce(tween::Ease back) {
  engine::GameObject* card = ImageCreditPopUP.get();
  if (card == nullptr)
    return;
  // The resting height comes from the panel, not from the card, so a bounce that starts while the
  // card is still moving does not shift where it settles. With y at 400 the card rises to 425 in
  // 0.15 s and returns to 400 in another 0.15 s.
  const float y = transform().position().y;
  engine::Ref<engine::GameObject> ref = card->ref();
  const float half = animationTime * 0.5f;
  tween::TweenSystem::Current()
      .MoveY(card->transform(), y + kBounce, half)
      .OnComplete([ref, y, half, back] {
        if (engine::GameObject* c = ref.get())
          tween::TweenSystem::Current().MoveY(c->transform(), y, half).SetEase(back);
      });
}

void CreditPopUp::EnableAnimation() {
  SetGroup(1.0f, true);
  if (engine::FadeGroup* shade = Shade()) {
    // A darkening begun by FadeToBlack could still be running and would blacken the reopened card.
    tween::TweenSystem::Current().Kill(*shade);
    shade->alpha = 0.0f;
  }
  FadeIn(animationTime);
  engine::GameObject* card = ImageCreditPopUP.get();
  if (card == nullptr)
    return;
  tween::TweenSystem& tweens = tween::TweenSystem::Current();
  engine::Ref<engine::GameObject> ref = card->ref();
  const float time = animationTime;
  // The zero-length tween puts the card at half size, and growth starts from its completion so
  // that it begins from that size.
  tweens.Scale(card->transform(), {0.5f, 0.5f, 1.0f}, 0.0f).OnComplete([ref, time] {
    if (engine::GameObject* c = ref.get())
      tween::TweenSystem::Current()
          .Scale(c->transform(), {1.0f, 1.0f, 1.0f}, time)
          .SetEase(tween::Ease::kOutSine);
  });
  Bounce(tween::Ease::kOutSine);
}

void CreditPopUp::OnCLick_BtnCross() {
  // From the first press the pop-up takes no input, so it can only close once.
  if (engine::FadeGroup* group = canvasGroup.get(); group != nullptr && !group->interactable)
    return;
  if (AudioManager* audio = AudioManager::Instance())
    audio->Play("button", false, 1.0f);
  DisableAnimation();
}

void CreditPopUp::DisableAnimation() {
  // Starting the fade-out also kills an unfinished fade-in, whose end callback would otherwise
  // make the group take input again during the exit.
  FadeOut(animationTime);
  SetGroup(-1.0f, false);
  engine::GameObject* card = ImageCreditPopUP.get();
  if (card == nullptr) {
    // With no card there is no scale tween to wait for, so the panel closes immediately.
    ClosePanelWithOutTransition(Korvel::PanelId::None);
    return;
  }
  tween::TweenSystem::Current()
      .Scale(card->transform(), {0.5f, 0.5f, 1.0f}, animationTime)
      .SetEase(tween::Ease::kInSine)
      .OnComplete([this] {
        // The panel closes only after the card has shrunk, with the group left fully transparent
        // and without input.
        SetGroup(0.0f, false);
        ClosePanelWithOutTransition(Korvel::PanelId::None);
      });
  Bounce(tween::Ease::kInSine);
}

void CreditPopUp::FadeIn(float duration) {
  Fade(1.0f, duration, [this] { SetGroup(-1.0f, true); });
}

void CreditPopUp::FadeOut(float duration) {
  Fade(0.0f, duration, [this] { SetGroup(-1.0f, false); });
}

void CreditPopUp::Fade(float endValue, float duration, std::function<void()> onEnd) {
  // One handle serves both directions, so a new fade replaces the old one instead of pulling alpha
  // against it.
  fadeTween.Kill();
  engine::FadeGroup* group = canvasGroup.get();
  if (group == nullptr)
    return;
  fadeTween =
      tween::TweenSystem::Current().Fade(*group, endValue, duration).OnComplete(std::move(onEnd));
}

engine::FadeGroup* CreditPopUp::Shade() {
  engine::GameObject* card = ImageCreditPopUP.get();
  if (card == nullptr)
    return nullptr;
  if (engine::GameObject* shade = card->FindChild("Shade"))
    return shade->GetComponent<engine::FadeGroup>();
  engine::GameObject& shade = card->AddChild("Shade");
  // Anchored to the card's corners with no extra size, the shade covers the card and follows its
  // size.
  shade.transform().SetAnchors({0, 0}, {1, 1});
  shade.transform().SetSizeDelta({0, 0});
  auto& image = shade.AddComponent<engine::Image>();
  // The card's own picture in black, so the shade has the card's rounded shape.
  if (const auto* art = card->GetComponent<engine::Image>())
    image.sprite = art->sprite;
  image.color = engine::Color{0, 0, 0, 1};
  // Together with blocksInput off below, this lets presses through to the card's cross button even
  // though the shade lies over it.
  image.raycastTarget = false;
  auto& group = shade.AddComponent<engine::FadeGroup>();
  group.alpha = 0.0f;
  group.blocksInput = false;
  return &group;
}

void CreditPopUp::FadeToBlack(float duration) {
  if (engine::FadeGroup* shade = Shade())
    tween::TweenSystem::Current().Fade(*shade, 1.0f, duration);
}
