// The scrolling background.
#include "game/shell/background_movement.h"

#include <algorithm>
#include <array>

#include "game/presentation/sprite_manager.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/ui/image.h"

namespace {

// Indexed by the random pick.
constexpr std::array<const char*, 3> kBackgrounds{"time-bg-2", "time-bg-3", "time-bg-1"};
// The pictures' size in canvas units.
constexpr engine::Vec2 kPictureSize{1080, 1920};

}  // namespace

// Without a canvas object the screen's height in pixels stands in for canvas units.
float BackgroundMovement::CanvasHeight() const {
  if (const engine::GameObject* rect = canvas.get())
    return rect->transform().height();
  return static_cast<float>(engine::Engine::Current().screen().height());
}

float BackgroundMovement::CopyHeight() const {
  if (const engine::GameObject* first = background1.get())
    return first->transform().height();
  return CanvasHeight();
}

// Sizes both copies before placing them, since CopyHeight reads the first copy's height. The
// second starts exactly one copy length below the first, and MoveBackground relies on that spacing
// to leave no gap.
void BackgroundMovement::OnFirstFrame() {
  ChangeBG();
  engine::GameObject* first = background1.get();
  engine::GameObject* second = background2.get();
  if (first == nullptr || second == nullptr)
    return;
  // Each copy keeps the picture's 9 : 16 shape and covers the canvas, hanging over its sides
  // on a taller screen and over its top and bottom on a wider one.
  if (const engine::GameObject* rect = canvas.get()) {
    const float width = rect->transform().width();
    const float height = rect->transform().height();
    // The larger ratio makes the picture cover both directions. A 1080 by 2400 canvas gives max(1,
    // 1.25) = 1.25, so the copy measures 1350 by 2400.
    const float scale = std::max(width / kPictureSize.x, height / kPictureSize.y);
    for (engine::GameObject* copy : {first, second}) {
      copy->transform().SetAnchors({0, 0}, {1, 1});
      // The anchors span the canvas, so the size delta is only the excess over it: 270 by 0 for
      // that 1080 by 2400 canvas.
      copy->transform().SetSizeDelta(kPictureSize * scale - engine::Vec2{width, height});
    }
  }
  first->transform().SetAnchoredPosition({0.0f, 0.0f});
  second->transform().SetAnchoredPosition(
      {0.0f, first->transform().anchoredPosition().y - CopyHeight()});
}

void BackgroundMovement::ChangeBG() {
  // The pick indexes kBackgrounds, so this relies on Range leaving out its upper bound: 0 to 2 for
  // three names.
  const int pick =
      engine::Engine::Current().random().Range(0, static_cast<int>(kBackgrounds.size()));
  const SpriteManager* sprites = SpriteManager::Instance();
  // Without the sprite manager both copies keep the picture they have.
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
  // Scaling by the frame time keeps the speed the same at any frame rate: at 2000 units per second
  // a frame of 0.016 s moves 32 units.
  const float step = speed * engine::Engine::Current().time().deltaTime();
  const float height = CopyHeight();
  // Both copies move before either is wrapped, so the wrap measures from the other copy's new
  // position. With height 1920, copies at 1900 and -20 move by 32 to 1932 and 12; the first then
  // goes to 12 - 1920 = -1908. Placing it relative to its partner, not at a fixed spot, keeps the
  // overshoot and the seam closed.
  one.SetAnchoredPosition({0.0f, one.anchoredPosition().y + step});
  two.SetAnchoredPosition({0.0f, two.anchoredPosition().y + step});
  // A copy that has left the top goes below the other one.
  if (one.anchoredPosition().y > height)
    one.SetAnchoredPosition({0.0f, two.anchoredPosition().y - height});
  if (two.anchoredPosition().y > height)
    two.SetAnchoredPosition({0.0f, one.anchoredPosition().y - height});
}
