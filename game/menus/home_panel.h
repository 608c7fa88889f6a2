// The main menu: wandering ants to squash, the way into a game with its burst of ants, sharing,
// settings, leaderboards, and the fold-away row of social and store buttons.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "game/menus/home_links.h"
#include "game/shell/base_panel.h"
#include "game/shell/enums.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/core/routine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

class BaseAnts;
class PlayerPicker;

// One place in the home screen's row of players: a ring that marks the current player around
// the player's picture.
struct PlayerSlot {
  engine::Ref<engine::GameObject> object;
  engine::Ref<engine::Image> ring;
  engine::Ref<engine::Image> picture;
};

class HomePanel : public Korvel::BasePanel {
 public:
  // The name of the routine that brings an ant onto the home screen now and then.
  static constexpr std::string_view kGameUpdate = "GameUpdate";

  static constexpr float kSpawnSeconds = 3.0f;
  static constexpr int kBurstAnts = 20;
  static constexpr float kBurstSeconds = 1.2f;
  static constexpr float kDelayedButtonSeconds = 0.3f;
  // The frame rate asked for while the panel is open; the one before comes back when it closes.
  static constexpr int kFrameRate = 30;

  bool firstOpen = true;
  engine::Ref<engine::GameObject> AllAnts;
  engine::Ref<engine::GameObject> MenuAnts;
  engine::Ref<engine::Button> ButtonModes;
  engine::Ref<engine::Button> ButtonOption;
  engine::Ref<engine::Button> ButtonSettings;
  engine::Ref<engine::Button> ButtonLeaderBoard;
  engine::Ref<engine::Button> ButtonFacebook;
  engine::Ref<engine::Button> ButtonTwitter;
  engine::Ref<engine::Button> ButtonMail;
  engine::Ref<engine::Button> ButtonBack;
  std::vector<engine::Ref<engine::GameObject>> homeAnts;
  float buttonAnimationTime = 0.25f;
  bool isAnimationFinished = true;
  HomeLinks links;
  int framesBefore = -1;
  // The row of players at the top: one slot per player, then "+" while there is room.
  std::vector<PlayerSlot> playerSlots;
  engine::Ref<engine::GameObject> addPlayer;
  engine::Ref<engine::TextLabel> playerName;
  engine::Ref<PlayerPicker> picker;
  float playerSpacing = 160.0f;

  void OnCreated() override { panelId = Korvel::PanelId::HomePanel; }
  void OnFirstFrame() override { Initialize(); }
  // The first showing after start-up comes without the fade.
  void OnActivated() override;
  void OnCompleteTransition() override;
  void OnDeactivated() override;
  void OnFrame() override;
  void OnQuit() override { killAllAnt(); }
  void OnPointerPressed(const engine::PointerEvent& event) override;

  void OnClick_ModeButton();
  void OnClick_OptionButton();
  void OnButtonClick_Setting();
  void OnButtonClick_LeaderBoard();
  void OnButtonClick_FacceBook();
  void OnButtonClick_Twitter();
  void OnButtonClick_Mail();
  void OnButtonClick_Back();
  // A tap on another player's picture makes them current; on the current one's, or on "+",
  // opens the picker.
  void OnClick_PlayerSlot(std::size_t slot);
  void OnClick_AddPlayer();
  void RefreshPlayers();
  engine::Routine CallAfter(HomePanelBtnType btnType);
  void CreateMenuAnts();
  void removeHomeAntAfterCrossBaselline(engine::GameObject& ant);
  void KilledByTap(engine::GameObject& ant);

 private:
  void Initialize();
  void StartAntsGenerates();
  engine::Routine GameUpdate();
  void OnButtonCLick(HomePanelBtnType btnType);
  engine::Routine ModesPanelCalled();
  void killAllAnt();
  void Share();
  void AnimateOnBackOption();
  void AnimateButtonWithCrospond(engine::Button* withFalse, engine::Button* withTrue,
                                 bool isHorizontal, std::function<void()> enableSettingButton);
  void EnableSettingsAndBackButtons() { isAnimationFinished = true; }
  void GenerateAnts();
  // Puts a new ant under `holder`, sized, wired to this panel and listed.
  BaseAnts& AdoptAnt(engine::GameObject* holder);
  void StartDelayed(HomePanelBtnType btnType);
  void RemoveListed(engine::GameObject& ant);
  void OpenStorePage();

  int mode_listener_ = 0;
};
