// The main menu. For now it leads to the mode chooser; the rest of it comes with the menus.
#pragma once

#include "game/shell/base_panel.h"

class HomePanel : public Korvel::BasePanel {
 public:
  bool firstOpen = true;

  void OnCreated() override { panelId = Korvel::PanelId::HomePanel; }
  // The first showing after start-up comes without the fade.
  void OnActivated() override;
  void OnFrame() override;
  void OnClick_ModeButton();
};
