// The page that picks the background, food and music of the survival or kids game, and the
// stored choices behind it: one integer per game type and element, counted from 1.
#pragma once

#include <string>

#include "game/shell/base_panel.h"
#include "game/shell/enums.h"

class SelectionPage : public Korvel::BasePanel {
 public:
  void OnCreated() override { panelId = Korvel::PanelId::SelectionPanel; }
  void OnFrame() override;
  void OnCLick_ButtonBack();
  void OnClick_ButtonStart();

  // "survivals-<element>" while the current game type is Survival, "kids-<element>" otherwise.
  static std::string GetPlayerPrefSelectedElement(ELementType elementType);
  // The number stored under `name`, 1 when nothing is.
  static int GetSavedElementData(const std::string& name);
  // Stores and saves at once, so a choice survives the game being killed on the next screen.
  static void SetSavedElementData(const std::string& name, int elementNo);
};
