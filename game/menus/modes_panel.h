// The mode chooser: the timed game starts at once, survival and kids go on to the selection
// page.
#pragma once

#include "game/shell/base_panel.h"

class ModesPanel : public Korvel::BasePanel {
 public:
  void OnCreated() override { panelId = Korvel::PanelId::ModesPanel; }
  void OnFrame() override;
  void OnCLick_ButtonBack();
  void OnClick_TimeMode();
  void OnClick_SurvivalMode();
  void OnClick_KidMode();
};
