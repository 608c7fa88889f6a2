// The scrolling background.
#include "game/shell/background_movement.h"

#include <array>

#include "game/presentation/sprite_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"

namespace {

// Indexed by the random pick.
constexpr std::array<const char*, 3> kBackgrounds{"time-bg-2", "time-bg-3", "time-bg-1"};

}  // namespace

float BackgroundMovement::CanvasHeight() const {
  if (const engine::GameObject* rect = canvas.get())
    return rect->transform().height();
  return static_cast<float>(engine::Engine::Current().screen().height());
}

void BackgroundMovement::OnFirstFrame() {
  ChangeBG();
  engine::GameObject* first = background1.get();
  engine::GameObject* second = background2.get();
  if (first == nullptr || second == nullptr)
    return;
  first->transform().SetAnchoredPosition({0.0f, 0.0f});
  second->transform().SetAnchoredPosition(
      {0.0f, first->transform().anchoredPosition().y - CanvasHeight()});
}

void BackgroundMovement::ChangeBG() {
  const int pick =
      engine::Engine::Current().random().Range(0, static_cast<int>(kBackgrounds.size()));
  const SpriteManager* sprites = SpriteManager::Instance();
  if (sprites == nullptr)
    return;
  const engine::SpriteRef sprite =
      sprites->GetSprite(kBackgrounds[static_cast<std::size_t>(pick)], false);
  for (const engine::Ref<engine::GameObject>& copy : {background1, background2}) {
    if (engine::GameObject* object = copy.get()) {
      if (auto* image = object->GetComponent<engine::Image>())
        image->sprite = sprite;
    }
  }
}

void BackgroundMovement::MoveBackground() {
  engine::GameObject* first = background1.get();
  engine::GameObject* second = background2.get();
  if (first == nullptr || second == nullptr)
    return;
  engine::Transform& one = first->transform();
  engine::Transform& two = second->transform();
  const float step = speed * engine::Engine::Current().time().deltaTime();
  const float height = CanvasHeight();
  one.SetAnchoredPosition({0.0f, one.anchoredPosition().y + step});
  two.SetAnchoredPosition({0.0f, two.anchoredPosition().y + step});
  // A copy that has left the top goes below the other one.
  if (one.anchoredPosition().y > height)
    one.SetAnchoredPosition({0.0f, two.anchoredPosition().y - height});
  if (two.anchoredPosition().y > height)
    two.SetAnchoredPosition({0.0f, one.anchoredPosition().y - height});
}
