// The big ant's statistics, pictures and run animation.
#include "game/ants/big_ants.h"

#include <string>

#include "game/presentation/sprite_manager.h"
#include "game/shell/enum_names.h"
#include "game/shell/global_variable.h"

namespace {
constexpr float kLivesAndHealth = 3.0f;
// Applied to a walking time, so 2 makes the ant take twice as long as a normal one.
constexpr float kSpeedMultiple = 2.0f;
constexpr int kPoints = 100;
}  // namespace

engine::GameObject& BigAnts::Create() {
  engine::GameObject& object = CreateBasicAnt();
  // Initialize needs the image and animator that CreateBasicAnt attached, so the component is
  // added afterwards.
  object.AddComponent<BigAnts>().Initialize();
  object.SetName(std::string(EnumName(AntType::BIG_ANTS)));
  return object;
}

void BigAnts::Initialize() {
  // Comes before LoadAnimation because it fetches the animator, without which no clip would be
  // registered.
  InitiWithImage("big_ant_1");
  deathAnimName = "big_ant_4";
  Speed_(GlobalVariable::normalAntSpeed * kSpeedMultiple);
  Lives_(kLivesAndHealth);
  Health_(kLivesAndHealth);
  Damage_(1.0f);
  // The value of one life: the final tap multiplies it by the three lives, giving 300.
  Points_(kPoints);
  Type_(AntType::BIG_ANTS);
  LoadAnimation();
  // Plays the clip by the name "run", so LoadAnimation has to register it first.
  PlayRunAnimation();
}

void BigAnts::LoadAnimation() {
  if (animator == nullptr)
    return;
  if (const SpriteManager* sprites = SpriteManager::Instance())
    animator->spriteAtlas = sprites->antAtlas;
  // The big ant has one look only, so its frames never go through runAnimationSeq.
  auto frames = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"big_ant_1", "big_ant_2", "big_ant_3"});
  animator->AddAnimation(
      Korvel::SpriteAnimation("run", GlobalVariable::antAnimationSpeed, true, std::move(frames)));
}
