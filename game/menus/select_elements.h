// One chooser row of the selection page: arrows step through the pictures of the current game
// type's list for one element, shake the new picture and store the choice at once.
#pragma once

#include <string>
#include <vector>

#include "game/shell/enums.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/media/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

class SelectElements : public engine::Component {
 public:
  // Set in the scene. The row's own object carries the image that shows the backdrop.
  engine::Ref<engine::Button> ButtonLeft;
  engine::Ref<engine::Button> ButtonRight;
  ELementType elementType = ELementType::bg;
  engine::Ref<engine::Image> elementImage;
  engine::SpriteRef BgBackGround;
  engine::SpriteRef FoodBackGround;
  engine::SpriteRef MusicBackGround;
  // Item k of a list is the asset the game loads as number k + 1, so the orders must match.
  std::vector<engine::SpriteRef> SurvivalBgList;
  std::vector<engine::SpriteRef> SurvivalFoodList;
  std::vector<engine::SpriteRef> SurvivalMusicList;
  std::vector<engine::SpriteRef> KidBgList;
  std::vector<engine::SpriteRef> KidFoodList;
  std::vector<engine::SpriteRef> KidMusicList;

  void OnFirstFrame() override;
  void OnActivated() override;

  void OnClick_ButtonLeftRight(int increament);
  void LoadElementImage();
  void ShowElement(bool isShakeAble);
  void ShakeImage(int shakeCount, int posDir);
  void SetNativeSize();

 private:
  void loadBackground();
  int GetSavedData() const;
  void SetSavedData() const;

  std::string playerPrefsKeyName;
  float scaleFactor = 1.0f;
  engine::Vec2 initialPos;
  int currentElementNo = 0;
  std::vector<engine::SpriteRef> elementImages;
};
