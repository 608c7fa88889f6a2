// The giant ant's statistics, life bar, front-half rule and blink.
#include "game/ants/gaint_ants.h"

#include <memory>
#include <string>
#include <vector>

#include "game/presentation/sprite_manager.h"
#include "game/shell/enum_names.h"
#include "game/shell/global_variable.h"
#include "game/shell/words.h"
#include "platform/tween/tween_system.h"

namespace {

constexpr float kSpeedMultiple = 4.0f;
constexpr float kNormalLives = 10.0f;
constexpr int kNormalPoints = 200;
constexpr float kKidsLives = 5.0f;
constexpr int kKidsPoints = 1000;
// Every third front-half press takes a life.
constexpr int kFrontPressesPerHit = 3;
constexpr float kBlinkAlpha = 0.6f;
constexpr float kBlinkHalfSeconds = 0.1f;
// Where the life bar sits, as fractions of the ant's rect.
constexpr float kBarOffsetX = -0.05f;
constexpr float kBarOffsetY = 0.7f;

engine::SpriteRef LooseSprite(const char* name) {
  const SpriteManager* manager = SpriteManager::Instance();
  return manager != nullptr ? manager->GetSprite(name, false) : nullptr;
}

}  // namespace

engine::GameObject& GaintAnts::Create(AntMode antMode) {
  engine::GameObject& object = CreateBasicAnt();
  GaintAnts& ant = object.AddComponent<GaintAnts>();
  ant.Initialize(antMode);
  object.SetName(std::string(EnumName(AntType::GIANT_ANTS)));
  ant.SetInitialProgessbar();
  return object;
}

void GaintAnts::Initialize(AntMode antMode) {
  const bool kids = antMode == AntMode::Kid;
  SetLook(kids ? "kids" : "normal");
  if (kids) {
    InitiWithImage("kid_gaint_ant_1");
    deathAnimName = "kid_gaint_ant_4";
    runAnimationSeq = std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{"kid_gaint_ant_1", "kid_gaint_ant_2", "kid_gaint_ant_3"});
  } else {
    InitiWithImage("giant_ant_1");
    deathAnimName = "giant_ant_5";
    runAnimationSeq = std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{"giant_ant_1", "giant_ant_2", "giant_ant_3", "giant_ant_4"});
  }
  const float lives = kids ? kKidsLives : kNormalLives;
  Lives_(lives);
  Health_(lives);
  Points_(kids ? kKidsPoints : kNormalPoints);
  Damage_(1.0f);
  Type_(AntType::GIANT_ANTS);
  Speed_(GlobalVariable::normalAntSpeed * kSpeedMultiple);
  LoadAnimation();
  PlayRunAnimation();
}

void GaintAnts::SetInitialProgessbar() {
  const engine::Vec2 antSize = transform().size();
  const float s = scaleFactor;
  const engine::Vec3 offset{antSize.x * s * kBarOffsetX, antSize.y * s * kBarOffsetY, 0.0f};
  const auto makeBarImage = [&](const char* spriteName) -> engine::Image& {
    // A new child sits on the ant's centre; the offset then lifts it above the ant.
    engine::GameObject& bar = gameObject().AddChild(spriteName);
    engine::Image& img = bar.AddComponent<engine::Image>();
    img.raycastTarget = false;
    img.sprite = LooseSprite(spriteName);
    img.SetNativeSize();
    const engine::Vec2 native = bar.transform().size();
    bar.transform().SetSize({native.x * s, native.y * s});
    bar.transform().SetLocalPosition(bar.transform().localPosition() + offset);
    return img;
  };
  makeBarImage("life-bar-1");
  engine::Image& fill = makeBarImage("life-bar-2");
  fill.type = engine::ImageType::kFilled;
  fill.fillMethod = engine::FillMethod::kVertical;
  fill.fillAmount = 1.0f;
  progressBar_ = engine::MakeRef(fill);
}

AntTapSummary GaintAnts::HandleCollisionEvent(engine::Vec2 touchPos) {
  const AntTapSummary ignored(false, false, AntType::GIANT_ANTS);
  if (currentStateOfAnt == AntState::kAntHitted || !CheckCollision(touchPos))
    return ignored;
  // The ant faces along its down axis, so a press against its up axis lands on the front half.
  // A press exactly on the centre has no side and counts like the rear.
  const engine::Vec2 toPress = touchPos - transform().position().xy();
  const engine::Vec2 up = transform().up().xy();
  const bool frontHalf = toPress.x * up.x + toPress.y * up.y < 0.0f;
  if (frontHalf) {
    ++tapCount;
    if (tapCount != kFrontPressesPerHit) {
      Anthurted();
      PlayTappedSound();
      return ignored;
    }
    tapCount = 0;
  }
  Health_(Health_() - 1.0f);
  if (Health_() <= 0.0f) {
    AntKilled();
    PlayTappedSound();
    return AntTapSummary(true, true, AntType::GIANT_ANTS);
  }
  currentStateOfAnt = AntState::kAntHitted;
  if (engine::Image* bar = progressBar_.get())
    bar->fillAmount = Health_() / Lives_();
  Anthurted();
  PlayTappedSound();
  return AntTapSummary(true, false, AntType::GIANT_ANTS);
}

std::string GaintAnts::GetMessage() const {
  if (Health_() <= 0.0f)
    return N_("SMASH");
  return BaseAnts::GetMessage();
}

void GaintAnts::Anthurted() {
  currentStateOfAnt = AntState::kAntHitted;
  tween::TweenSystem& tweens = tween::TweenSystem::Current();
  engine::FadeGroup& group = fadeGroup();
  tweens.Kill(group);
  // Both fades target this ant's own fade group and die with it, so `this` stays valid.
  tweens.Fade(group, kBlinkAlpha, kBlinkHalfSeconds).OnComplete([this] {
    tween::TweenSystem::Current().Fade(fadeGroup(), 1.0f, kBlinkHalfSeconds).OnComplete([this] {
      currentStateOfAnt = AntState::kAntWalking;
    });
  });
}
