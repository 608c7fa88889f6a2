// The food pile: picking the chosen food and showing how much of it is left.
#include "game/gameplay/food_image.h"

#include <string>

#include "game/menus/selection_page.h"
#include "game/shell/global_variable.h"
#include "platform/engine/core/game_object.h"

engine::Image* FoodImage::image() const {
  return gameObject().GetComponent<engine::Image>();
}

void FoodImage::InitializeFoodImages() {
  SetVisible(true);
  const std::string key = SelectionPage::GetPlayerPrefSelectedElement(ELementType::food);
  const int chosen = SelectionPage::GetSavedElementData(key);
  const std::vector<ListImages>& foods =
      GlobalVariable::currentGameType == Korvel::GamePlayType::Survival ? SurvivalFoodImages
                                                                        : KidFoodImages;
  // A number the foods do not cover, on either side, gets the first food.
  const bool known = chosen >= 1 && static_cast<std::size_t>(chosen) <= foods.size();
  const std::size_t entry = known ? static_cast<std::size_t>(chosen - 1) : 0;
  listOfFoodImageLeft = entry < foods.size() ? foods[entry].list : std::vector<engine::SpriteRef>{};
  const std::vector<engine::SpriteRef>& plates =
      GlobalVariable::currentGameType == Korvel::GamePlayType::Survival ? SurvivalCounterPlates
                                                                        : KidCounterPlates;
  if (engine::Image* plate = counterPlate.get();
      plate != nullptr && entry < plates.size() && plates[entry])
    plate->sprite = plates[entry];

  engine::Image* pile = image();
  if (pile == nullptr)
    return;
  pile->sprite = listOfFoodImageLeft.empty() ? nullptr : listOfFoodImageLeft.front();
  pile->SetNativeSize();
}

void FoodImage::SetCurrentImage(int no) {
  if (no < 0 || no >= GetWHoleFoodNumber())
    return;
  if (engine::Image* pile = image())
    pile->sprite = listOfFoodImageLeft[static_cast<std::size_t>(no)];
}

void FoodImage::SetVisible(bool isVisible) {
  // The engine's images have no switch of their own; the pile's object is the image.
  gameObject().SetActive(isVisible);
}
