// The showcase scene.
#include "game/scene/showcase_scene.h"

#include <cmath>

#include "game/presentation/audio_manager.h"
#include "game/presentation/simple_sprite_animator.h"
#include "game/presentation/sprite_manager.h"
#include "game/shell/global_variable.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/text_label.h"

namespace {

// Walks its object round a circle, facing the way it goes.
class CircleWalk : public engine::Component {
 public:
  // Starts the "run" animation that BuildShowcaseScene registers on the same object; the two names
  // have to match. Without an animator the object still walks, just with a still picture.
  void OnFirstFrame() override {
    if (auto* animator = gameObject().GetComponent<Korvel::SimpleSpriteAnimator>()) {
      animator->PlayAnimation("run");
    }
  }
  void OnFrame() override {
    // Radians, 0.8 per second whatever the frame rate, so one lap takes about 7.9 seconds (2 pi /
    // 0.8).
    angle_ += engine::Engine::Current().time().deltaTime() * 0.8f;
    const float radius = 260.0f;
    transform().SetAnchoredPosition({radius * std::cos(angle_), radius * std::sin(angle_)});
    // The picture faces down, so it is turned towards the opposite of the way it walks.
    const float heading = GlobalVariable::GetAngle(std::sin(angle_), -std::cos(angle_));
    transform().SetLocalEulerAngles({0, 0, heading});
  }

 private:
  float angle_ = 0.0f;
};

// Anchors on the parent's opposite corners with no size difference make the object cover its
// parent exactly and follow it when it is resized.
void Stretch(engine::GameObject& object) {
  object.transform().SetAnchors({0, 0}, {1, 1});
  object.transform().SetSizeDelta({0, 0});
}

}  // namespace

// The managers come first because the pictures below are looked up through the sprite manager
// while the canvas is being built.
void BuildShowcaseScene(engine::Scene& scene, const SceneAssets& assets) {
  engine::GameObject& managers = scene.CreateObject("Managers");
  auto& sprites = managers.AddChild("SpriteManager").AddComponent<SpriteManager>();
  sprites.antAtlas = assets.antAtlas;
  sprites.SetSprites(assets.looseSprites);
  auto& audio = managers.AddChild("AudioManager").AddComponent<AudioManager>();
  // Each clip is registered under its own name, which is how the pause button's "button" sound is
  // found. The name is read through the handle, so no entry may be null.
  for (const engine::AudioClipRef& clip : assets.clips)
    audio.sounds.push_back({clip->name, clip, {}});

  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();

  engine::GameObject& background = canvas.AddChild("Background");
  Stretch(background);
  auto& bg = background.AddComponent<engine::Image>();
  bg.sprite = sprites.GetSprite("time-bg-1", false);
  // When the background picture is missing, a plain green fills the screen instead.
  bg.color = bg.sprite ? engine::Color{} : engine::Color::FromBytes(120, 180, 90);

  engine::GameObject& ant = canvas.AddChild("RED_ANTS");
  auto& ant_image = ant.AddComponent<engine::Image>();
  ant_image.sprite = sprites.GetSprite("red_ant_1", true);
  ant_image.raycastTarget = false;
  // The size is taken from the sprite, so the sprite has to be set first.
  ant_image.SetNativeSize();
  auto& animator = ant.AddComponent<Korvel::SimpleSpriteAnimator>();
  animator.spriteAtlas = assets.antAtlas;
  animator.AddAnimation(
      Korvel::SpriteAnimation("run", GlobalVariable::antAnimationSpeed, true,
                              std::make_shared<std::vector<std::string>>(std::vector<std::string>{
                                  "red_ant_1", "red_ant_2", "red_ant_3"})));
  ant.AddComponent<CircleWalk>();

  engine::GameObject& title = canvas.AddChild("Title");
  title.transform().SetAnchors({0, 1}, {1, 1});
  // With the pivot on its top edge, the 300-unit strip hangs from the canvas top and covers 120 to
  // 420 units below it.
  title.transform().SetPivot({0.5f, 1});
  title.transform().SetSizeDelta({0, 300});
  title.transform().SetAnchoredPosition({0, -120});
  auto& label = title.AddComponent<engine::TextLabel>();
  label.text = "Quibzy";
  label.fontSize = 150;
  label.color = engine::Color::FromBytes(214, 55, 197);

  engine::GameObject& pause = canvas.AddChild("PauseButton");
  pause.transform().SetAnchors({0.5f, 0}, {0.5f, 0});
  pause.transform().SetAnchoredPosition({0, 260});
  auto& pause_image = pause.AddComponent<engine::Image>();
  pause_image.sprite = sprites.GetSprite("pause-button", false);
  pause_image.SetNativeSize();
  // The manager is looked up at the press rather than captured, so a press without one is simply
  // silent.
  pause.AddComponent<engine::Button>().AddListener([] {
    if (AudioManager* manager = AudioManager::Instance())
      manager->PlayOneShot("button");
  });
}
