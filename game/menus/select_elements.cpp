// The chooser row: loading the stored choice, stepping, showing, shaking and storing.
#include "game/menus/select_elements.h"

#include <string>

#include "game/menus/selection_page.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/player_settings.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/tween/tween_system.h"

namespace {

constexpr float kShakeStepSeconds = 0.02f;
constexpr float kShakeReach = 10.0f;  // canvas units

}  // namespace

void SelectElements::OnFirstFrame() {
  // The arrows may sit anywhere in the scene, so they must not call a row that is gone.
  const engine::Ref<SelectElements> self = engine::MakeRef(this);
  if (ButtonLeft)
    ButtonLeft->AddListener([self] {
      if (self)
        self->OnClick_ButtonLeftRight(-1);
    });
  if (ButtonRight)
    ButtonRight->AddListener([self] {
      if (self)
        self->OnClick_ButtonLeftRight(1);
    });
  if (elementImage)
    initialPos = elementImage->transform().position().xy();
}

void SelectElements::OnActivated() {
  loadBackground();
  LoadElementImage();
  scaleFactor = 1.0f;
  SetNativeSize();
}

void SelectElements::loadBackground() {
  engine::Image* backdrop = gameObject().GetComponent<engine::Image>();
  if (backdrop == nullptr)
    return;
  switch (elementType) {
    case ELementType::bg:
      backdrop->sprite = BgBackGround;
      break;
    case ELementType::food:
      backdrop->sprite = FoodBackGround;
      break;
    case ELementType::music:
      backdrop->sprite = MusicBackGround;
      break;
  }
}

void SelectElements::LoadElementImage() {
  playerPrefsKeyName = SelectionPage::GetPlayerPrefSelectedElement(elementType);
  const bool kid = GlobalVariable::currentGameType == Korvel::GamePlayType::Kid;
  switch (elementType) {
    case ELementType::music:
      elementImages = kid ? KidMusicList : SurvivalMusicList;
      break;
    case ELementType::food:
      elementImages = kid ? KidFoodList : SurvivalFoodList;
      break;
    case ELementType::bg:
      elementImages = kid ? KidBgList : SurvivalBgList;
      break;
  }
  currentElementNo = GetSavedData();
  const int count = static_cast<int>(elementImages.size());
  // A number from an older, longer list (or a damaged store) falls back to the first item,
  // which ShowElement then stores over the bad value.
  if (count > 0 && (currentElementNo < 0 || currentElementNo >= count)) {
    engine::Engine::Current().log().Warning(
        playerPrefsKeyName + ": stored choice " +
        std::to_string(SelectionPage::GetSavedElementData(playerPrefsKeyName)) +
        " is outside 1 to " + std::to_string(count) + "; showing 1");
    currentElementNo = 0;
  }
  ShowElement(false);
}

void SelectElements::ShowElement(bool isShakeAble) {
  if (!elementImage)
    return;
  tween::TweenSystem::Current().Kill(elementImage->transform());
  // A row without pictures has nothing to offer: its picture hides and no choice is stored.
  engine::GameObject& picture = elementImage->gameObject();
  if (elementImages.empty()) {
    elementImage->sprite = nullptr;
    picture.SetActive(false);
    return;
  }
  picture.SetActive(true);
  elementImage->sprite = elementImages[static_cast<std::size_t>(currentElementNo)];
  if (isShakeAble && !PlayerSettings::CalmMotion())
    ShakeImage(5, 1);
  SetSavedData();
}

void SelectElements::OnClick_ButtonLeftRight(int increament) {
  if (elementImages.empty())
    return;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayOneShot("button", 1.0f);
  const int count = static_cast<int>(elementImages.size());
  currentElementNo += increament;
  if (currentElementNo < 0)
    currentElementNo = count - 1;
  else if (currentElementNo >= count)
    currentElementNo = 0;
  ShowElement(true);
}

void SelectElements::ShakeImage(int shakeCount, int posDir) {
  if (!elementImage)
    return;
  engine::Transform& picture = elementImage->transform();
  if (shakeCount < 0) {
    picture.SetPosition({initialPos.x, picture.position().y, 0.0f});
    return;
  }
  const Korvel::PanelController* controller = Korvel::PanelController::Instance();
  const float reach = kShakeReach * (controller != nullptr ? controller->GetScaleFactor() : 1.0f);
  const float to = posDir == 1 ? initialPos.x + reach : initialPos.x - reach;
  // The tween dies with the picture, but the row may be destroyed while its picture lives on.
  tween::TweenSystem::Current()
      .MoveX(picture, to, kShakeStepSeconds)
      .OnComplete([self = engine::MakeRef(this), shakeCount, posDir] {
        if (self)
          self->ShakeImage(shakeCount - 1, -posDir);
      });
}

void SelectElements::SetNativeSize() {
  if (!elementImage)
    return;
  elementImage->SetNativeSize();
  engine::Transform& picture = elementImage->transform();
  picture.SetSize(picture.size() * scaleFactor);
}

int SelectElements::GetSavedData() const {
  // Every number below 1 is equally out of range; reading them all as -1 also spares the
  // smallest integer an overflow.
  const int stored = SelectionPage::GetSavedElementData(playerPrefsKeyName);
  return stored >= 1 ? stored - 1 : -1;
}

void SelectElements::SetSavedData() const {
  SelectionPage::SetSavedElementData(playerPrefsKeyName, currentElementNo + 1);
}
