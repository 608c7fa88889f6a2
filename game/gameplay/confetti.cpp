// The confetti burst: its waves, its pieces and the watch that ends it.
#include "game/gameplay/confetti.h"

#include "game/presentation/player_settings.h"
#include "game/presentation/sprite_manager.h"
#include "game/shell/game_events.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween_system.h"

namespace {

constexpr float kPieceScale = 0.7f;
constexpr float kFallSeconds = 1.0f;
constexpr float kSpinSeconds = 0.9f;
constexpr float kFadeInSeconds = 0.3f;
constexpr float kFadeOutSeconds = 0.5f;
constexpr double kEndCheckSeconds = 0.1;
// A calm piece sinks slowly, turns a little and fades gently.
constexpr float kCalmFallSeconds = 2.0f;
constexpr float kCalmTurnDegrees = 60.0f;
constexpr float kCalmFadeInSeconds = 0.5f;
constexpr float kCalmFadeOutSeconds = 1.2f;

}  // namespace

void Confetti::OnFirstFrame() {
  calm = PlayerSettings::CalmMotion();
  if (calm) {
    lifeTime = kCalmLifeTime;
    confettiNumber = kCalmConfettiNumber;
  }
  currentTime = 0.0f;
  StartAnimation();
}

void Confetti::StartAnimation() {
  StartRoutine("animationUptade", animationUptade());
}

engine::Routine Confetti::animationUptade() {
  co_await engine::WaitSeconds{perCallTime};
  // All in 32-bit floats: the sum of the steps stays just below lifeTime after 25 of them, which
  // gives one more (empty) wave.
  const float share = (lifeTime - currentTime) / lifeTime;
  currentTime += perCallTime;
  const int pieces = static_cast<int>(share * static_cast<float>(confettiNumber));
  for (int i = 0; i < pieces; ++i)
    CreateConfetti();
  if (lifeTime > currentTime) {
    StartRoutine("animationUptade", animationUptade());
  } else {
    StartRoutine("checkActiveUpdate", checkActiveUpdate());
  }
}

engine::Routine Confetti::checkActiveUpdate() {
  co_await engine::WaitSeconds{kEndCheckSeconds};
  // Pieces destroyed this frame still count until they are unlinked, so the burst goes at the
  // check after its last piece has really gone.
  if (gameObject().childCount() > 0) {
    StartRoutine("checkActiveUpdate", checkActiveUpdate());
    co_return;
  }
  StopRoutine("checkActiveUpdate");
  isActive = false;
  tween::TweenSystem::Current().Kill(transform());
  GameEvent("confetti", {{"pieces", static_cast<long long>(piecesMade)}});
  gameObject().scene()->Destroy(gameObject());
}

void Confetti::CreateConfetti() {
  ++piecesMade;
  engine::Engine& engine = engine::Engine::Current();
  engine::Random& random = engine.decorationRandom();
  const int width = engine.screen().width();
  const auto screen_width = static_cast<float>(width);
  const auto screen_height = static_cast<float>(engine.screen().height());

  const int x = random.Range(0, width);
  const engine::Vec3 start{static_cast<float>(x), screen_height + 0.05f * screen_height, 0.0f};

  engine::GameObject& piece = gameObject().AddChild("ConfettiImage");
  engine::Image& image = piece.AddComponent<engine::Image>();
  engine::FadeGroup& fade = piece.AddComponent<engine::FadeGroup>();
  // Pieces are decoration: a press on one must reach whatever lies under it, the pause button
  // included.
  image.raycastTarget = false;
  engine::Transform& node = piece.transform();
  node.SetPosition(start);

  if (const SpriteManager* sprites = SpriteManager::Instance())
    image.sprite = sprites->GetSprite("ConfettiImage", false);
  image.SetNativeSize();
  node.SetSizeDelta(node.sizeDelta() * kPieceScale);

  const int red = random.Range(0, 255);
  const int green = random.Range(0, 255);
  const int blue = random.Range(0, 255);
  image.color = engine::Color::FromBytes(red, green, blue, 255);

  tween::TweenSystem& tweens = tween::TweenSystem::Current();

  // Every piece drifts towards the middle while it falls.
  const float fall = random.Range(0.0f, 0.6f * screen_height);
  const float drift = random.Range(0.0f, 0.4f * screen_width);
  const float end_x = x < width / 2 ? start.x + drift : start.x - drift;
  const auto destroy = [piece_ref = piece.ref()] {
    if (engine::GameObject* gone = piece_ref.get())
      gone->scene()->Destroy(*gone);
  };
  fade.alpha = 0.0f;
  if (calm) {
    tweens.Move(node, {end_x, start.y - fall, 0.0f}, kCalmFallSeconds)
        .SetEase(tween::Ease::kOutSine)
        .OnComplete(destroy);
    tweens.Rotate(node, {0.0f, 0.0f, random.Range(-kCalmTurnDegrees, kCalmTurnDegrees)},
                  kCalmFallSeconds);
    tweens.Fade(fade, 1.0f, kCalmFadeInSeconds).OnComplete([fade_ref = engine::MakeRef(fade)] {
      if (engine::FadeGroup* group = fade_ref.get())
        tween::TweenSystem::Current().Fade(*group, 0.0f, kCalmFadeOutSeconds);
    });
    return;
  }
  tweens.Move(node, {end_x, start.y - fall, 0.0f}, kFallSeconds).OnComplete(destroy);

  const engine::Vec3 spin{static_cast<float>(random.Range(0, 360)),
                          static_cast<float>(random.Range(0, 360)),
                          static_cast<float>(random.Range(0, 360))};
  tweens.Rotate(node, spin, kSpinSeconds, tween::RotateMode::kBeyond360);

  tweens.Fade(fade, 1.0f, kFadeInSeconds).OnComplete([fade_ref = engine::MakeRef(fade)] {
    if (engine::FadeGroup* group = fade_ref.get())
      tween::TweenSystem::Current().Fade(*group, 0.0f, kFadeOutSeconds);
  });
}
