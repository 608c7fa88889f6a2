// Owns the list of panels: opens and closes them by id, tells which are open, and gives the
// canvas size and scale factor that layouts use to turn canvas units into screen pixels.
#pragma once

#include <vector>

#include "game/shell/base_panel.h"
#include "game/shell/enums.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/math.h"
#include "platform/engine/ui/canvas.h"

namespace Korvel {

class PanelController : public engine::Component {
 public:
  static PanelController* Instance();

  // The canvas rect, whose size is the canvas size in canvas units.
  engine::Ref<engine::GameObject> canvas;
  // Every panel among the direct children of this object, in child order.
  std::vector<engine::Ref<BasePanel>> basePanels;

  void OnCreated() override;
  void OnFirstFrame() override;

  void OpenPanel(PanelId panelId);
  void ClosePanel(PanelId panelId);
  bool IsPanelOpen(PanelId panelId) const;
  BasePanel* GetPanelIfOpen(PanelId panelId) const;

  float GetScaleFactor() const;
  engine::Canvas* GetCanvas() const;
  engine::Vec2 GetSizeDelta() const;
  float GetCanvasWidth() const { return GetSizeDelta().x; }
  float GetCanvasHeight() const { return GetSizeDelta().y; }

 private:
  BasePanel* FirstWithId(PanelId panelId) const;
};

}  // namespace Korvel
