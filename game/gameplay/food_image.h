// The food pile of the survival and kids games: the picture sequence of the chosen food, from
// the whole pile to the eaten one. Its rect height is the line where ants reach the food.
#pragma once

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/media/sprite.h"
#include "platform/engine/ui/image.h"

// The pictures of one food: index 0 the whole pile, the last one the eaten pile.
struct ListImages {
  std::vector<engine::SpriteRef> list;
};

// Sits on the object whose image shows the pile.
class FoodImage : public engine::Component {
 public:
  // Entry k - 1 is the food the selection page stores as number k.
  std::vector<ListImages> SurvivalFoodImages;
  std::vector<ListImages> KidFoodImages;
  std::vector<engine::SpriteRef> listOfFoodImageLeft;
  // The top bar's food counter plate, and its picture for each food (same numbering).
  engine::Ref<engine::Image> counterPlate;
  std::vector<engine::SpriteRef> SurvivalCounterPlates;
  std::vector<engine::SpriteRef> KidCounterPlates;

  // Loads the chosen food of the current game type and shows its whole pile at its native
  // size, which fixes the food line for the game; the counter plate shows the same food.
  void InitializeFoodImages();
  int GetWHoleFoodNumber() const { return static_cast<int>(listOfFoodImageLeft.size()); }
  // Shows picture `no` without resizing; numbers outside the sequence change nothing.
  void SetCurrentImage(int no);
  void SetVisible(bool isVisible);
  // The image on this object that shows the pile.
  engine::Image* image() const;
};
