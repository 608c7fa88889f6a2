// The ant's life: making and sizing it, taps, death, the food-line watch, pause and removal.
#include "game/ants/base_ants.h"

#include <cassert>
#include <charconv>
#include <cmath>

#include "game/presentation/audio_manager.h"
#include "game/presentation/sprite_manager.h"
#include "game/shell/enum_names.h"
#include "game/shell/game_events.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/number_text.h"
#include "platform/tween/tween_system.h"

namespace {

constexpr float kDeathFadeDelay = 0.1f;
constexpr float kDeathFadeSeconds = 0.5f;

// Canvas units times this factor give screen pixels; without a panel controller the two are
// treated as equal.
float CanvasScaleFactor() {
  const Korvel::PanelController* controller = Korvel::PanelController::Instance();
  return controller != nullptr ? controller->GetScaleFactor() : 1.0f;
}

engine::SpriteRef AntSprite(const std::string& name) {
  const SpriteManager* manager = SpriteManager::Instance();
  return manager != nullptr ? manager->GetSprite(name, true) : nullptr;
}

// Shortest text that reads back as the same float: 1 gives "1", 0.5 gives "0.5".
std::string FloatText(float value) {
  return engine::ShortestText(value);
}

}  // namespace

// The object has no BaseAnts yet: the caller adds the component for its kind, which then relies on
// the parts attached here.
engine::GameObject& BaseAnts::CreateBasicAnt() {
  engine::GameObject& object = engine::Engine::Current().scene().CreateObject("Ant");
  object.AddComponent<engine::Image>().raycastTarget = false;
  object.AddComponent<engine::FadeGroup>();
  object.AddComponent<Korvel::SimpleSpriteAnimator>();
  return object;
}

engine::Image& BaseAnts::image() const {
  engine::Image* found = gameObject().GetComponent<engine::Image>();
  assert(found != nullptr && "an ant is made by CreateBasicAnt");
  return *found;
}

engine::FadeGroup& BaseAnts::fadeGroup() const {
  engine::FadeGroup* found = gameObject().GetComponent<engine::FadeGroup>();
  assert(found != nullptr && "an ant is made by CreateBasicAnt");
  return *found;
}

// Also fetches the animator; until this has run, the animation methods do nothing. The size stored
// here is that of the current rect, and SetNativeSize replaces it later.
void BaseAnts::InitiWithImage(const std::string& name) {
  scaleFactor = GlobalVariable::scaleFactor;
  image().sprite = AntSprite(name);
  const float canvasScale = CanvasScaleFactor();
  imageWidth = transform().width() * canvasScale;
  imageHeight = transform().height() * canvasScale;
  animator = gameObject().GetComponent<Korvel::SimpleSpriteAnimator>();
}

void BaseAnts::SetNativeSize() {
  engine::Image& img = image();
  // Without a sprite the rect stays as it is, so repeated calls never compound the scale.
  if (img.sprite) {
    img.SetNativeSize();
    const engine::Vec2 native = transform().size();
    // The rect stays in canvas units while imageWidth and imageHeight are in pixels. A 100 by 60
    // sprite with scaleFactor 0.5 and canvas scale 2 gets a 50 by 30 rect and a stored size of 100
    // by 60.
    transform().SetSize({native.x * scaleFactor, native.y * scaleFactor});
  }
  const float canvasScale = CanvasScaleFactor();
  imageWidth = transform().width() * canvasScale;
  imageHeight = transform().height() * canvasScale;
}

void BaseAnts::SetObserver(AntCallback removeAfterBaseline, AntCallback killedByWeapon) {
  removeAfterBaseLine = std::move(removeAfterBaseline);
  killedByTap = std::move(killedByWeapon);
}

void BaseAnts::UpgradeBaseLine(float height) {
  // Stored in pixels, the unit OnFrame compares in: 120 at canvas scale 2 becomes 240. The scale
  // is taken now, so a later change needs another call.
  foodBaseLine = height * CanvasScaleFactor();
}

void BaseAnts::LoadAnimation() {
  if (animator == nullptr)
    return;
  if (const SpriteManager* sprites = SpriteManager::Instance())
    animator->spriteAtlas = sprites->antAtlas;
  animator->AddAnimation(
      Korvel::SpriteAnimation("run", GlobalVariable::antAnimationSpeed, true, runAnimationSeq));
}

void BaseAnts::PlayRunAnimation() {
  if (animator != nullptr)
    animator->PlayAnimation("run");
}

void BaseAnts::StopAnimation() {
  if (animator != nullptr)
    animator->StopAnimation();
}

void BaseAnts::PauseAnimation() {
  if (animator != nullptr)
    animator->PausAnimation();
}

void BaseAnts::ResumeAnimation() {
  // A killed ant's death picture must stay still.
  if (animator != nullptr && currentAntState != AntState::kInActive)
    animator->ResumeAnimation();
}

void BaseAnts::ShowProperties() const {
  engine::Engine::Current().log().Info("live " + FloatText(lives_) + " helath " +
                                       FloatText(_health) + " Speed " + FloatText(_speed) +
                                       " Damage " + FloatText(_damage) + " type " +
                                       std::string(EnumName(_type)));
}

bool BaseAnts::CheckCollision(engine::Vec2 touchPos) const {
  const engine::Vec2 size = transform().size();
  // Half the diagonal, so the touch circle passes through the rect's corners. A 60 by 80 rect at
  // scale 1 gives a radius of 50, and a touch exactly on the circle counts.
  const float radius = size.Length() * 0.5f * CanvasScaleFactor();
  const engine::Vec2 centre = transform().position().xy();
  return (touchPos - centre).Length() <= radius;
}

// A hit costs one health. On the last one the ant is only halted; the death picture and fade come
// from OnKilled, which the owner calls.
AntTapSummary BaseAnts::HandleCollisionEvent(engine::Vec2 touchPos) {
  if (!CheckCollision(touchPos))
    return AntTapSummary(false, false, _type);
  _health -= 1.0f;
  const bool killed = _health <= 0.0f;
  if (killed) {
    int points = Points_();
    if (_type == AntType::BIG_ANTS)
      points *= static_cast<int>(lives_);
    // Written back so that GetMessage shows the total: a big ant with 100 points and 3 lives reads
    // "+300".
    Points_(points);
    AntKilled();
  }
  PlayTappedSound();
  return AntTapSummary(true, killed, _type);
}

void BaseAnts::PlayTappedSound() const {
  AudioManager* audio = AudioManager::Instance();
  if (audio == nullptr)
    return;
  const char* name = "splat3";
  if (_type == AntType::BIG_ANTS)
    name = "splat2";
  else if (_type == AntType::GIANT_ANTS)
    name = "splat1";
  audio->PlayOneShot(name, 1.0f);
}

// Leaves currentAntState as it is, because OnKilled refuses any ant that is not in the walking
// state.
void BaseAnts::AntKilled() {
  StopAnimation();
  KillMovement();
}

std::string BaseAnts::GetMessage() const {
  return "+" + std::to_string(Points_());
}

void BaseAnts::OnKilled() {
  if (currentAntState != AntState::kAntWalking)
    return;
  // Set before anything else, so that a second OnKilled, RemoveAnt and the food-line watch all
  // ignore the ant while it fades.
  currentAntState = AntState::kInActive;
  ChangeToDeathImage();
  // Without this the walk could finish during the fade and report a base-line crossing for an ant
  // that was tapped.
  KillMovement();
  StopAllRoutines();
  tween::TweenSystem& tweens = tween::TweenSystem::Current();
  // A blink still running would fight the death fade for the alpha.
  tweens.Kill(fadeGroup());
  // The fade targets this object, so it dies with it: `this` is safe in the callback.
  tweens.Fade(fadeGroup(), 0.0f, kDeathFadeSeconds)
      .SetEase(tween::Ease::kLinear)
      .SetDelay(kDeathFadeDelay)
      .OnComplete([this] { AntLifeEnded(AntKilledType::ByTap); });
}

// Every ending except RemoveAnt comes through here. The owner is told while the object still
// exists, and only then is it destroyed; a call on an already destroyed ant reports nothing.
void BaseAnts::AntLifeEnded(AntKilledType killedType) {
  engine::GameObject& self = gameObject();
  if (self.destroyed())
    return;
  // A copy: the owner may reassign its callbacks while being told.
  const AntCallback callback =
      killedType == AntKilledType::ByTap ? killedByTap : removeAfterBaseLine;
  ReportEnd(killedType == AntKilledType::ByTap ? "tap" : "baseline");
  if (callback)
    callback(self);
  KillMovement();
  engine::Engine::Current().scene().Destroy(self);
}

void BaseAnts::ReportEnd(const char* how) const {
  GameEvent("ant_ended", {{"kind", std::string(EnumName(_type))}, {"how", std::string(how)}});
}

// For an owner clearing its own ants: the event is sent but neither callback runs. An ant already
// dying is left to finish its fade and report the tap.
void BaseAnts::RemoveAnt() {
  if (currentAntState != AntState::kAntWalking)
    return;
  StopAnimation();
  currentAntState = AntState::kInActive;
  StopAllRoutines();
  KillMovement();
  ReportEnd("removed");
  engine::Engine::Current().scene().Destroy(gameObject());
}

void BaseAnts::ChangeToDeathImage() {
  // Stopped first, so that the run clip cannot replace the death picture.
  StopAnimation();
  image().sprite = AntSprite(deathAnimName);
  // The death picture may differ in size from the run frames, so the rect and the stored pixel
  // size are taken again.
  SetNativeSize();
}

void BaseAnts::PauseAnt() {
  // Only tweens on the transform pause; a blink or death fade targets the fade group and keeps
  // going.
  tween::TweenSystem::Current().Pause(transform());
  PauseAnimation();
}

void BaseAnts::ResumeAnt() {
  tween::TweenSystem::Current().Play(transform());
  ResumeAnimation();
}

void BaseAnts::KillMovement() {
  tween::TweenSystem::Current().Kill(transform());
}

void BaseAnts::OnFrame() {
  // Only a walking ant can reach the food: a dying one has already been counted as a kill.
  if (currentAntState != AntState::kAntWalking || foodBaseLine <= 0.0f)
    return;
  // The position is the ant's centre, so the life ends once the centre is strictly below the line:
  // with a line at 240, 240 stays and 239.9 ends.
  if (transform().position().y < foodBaseLine)
    AntLifeEnded(AntKilledType::CrossBaseLine);
}
