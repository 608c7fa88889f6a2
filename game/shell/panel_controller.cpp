// Panel lookup and the canvas measures.
#include "game/shell/panel_controller.h"

#include "game/shell/enum_names.h"
#include "game/shell/game_events.h"
#include "platform/engine/core/scene_instance.h"

namespace Korvel {

// Finds the panels among this object's children and opens, closes and looks them up by id.
// OnCreated fills the list that the other methods search, so panels added later are not known
// until it runs again. Openness is not stored here but read from whether a panel's object is
// active in the hierarchy. The canvas measures do not depend on the list.
PanelController* PanelController::Instance() {
  return engine::SceneInstance<PanelController>::Get();
}

void PanelController::OnCreated() {
  basePanels.clear();
  const engine::GameObject& self = gameObject();
  for (std::size_t i = 0; i < self.childCount(); ++i) {
    if (BasePanel* panel = self.child(i)->GetComponent<BasePanel>()) {
      basePanels.push_back(engine::MakeRef(panel));
    }
  }
}

// Returns the first live panel with the id, open or not; references that have gone null are passed
// over.
BasePanel* PanelController::FirstWithId(PanelId panelId) const {
  for (const auto& ref : basePanels) {
    if (BasePanel* panel = ref.get(); panel != nullptr && panel->panelId == panelId)
      return panel;
  }
  return nullptr;
}

void PanelController::OpenPanel(PanelId panelId) {
  BasePanel* panel = FirstWithId(panelId);
  if (panel == nullptr)
    return;
  // Taken before Open so that only a real change is logged: a panel already open, or one still
  // inactive in the hierarchy afterwards, gives no event.
  const bool was_open = panel->gameObject().activeInHierarchy();
  panel->Open();
  if (!was_open && panel->gameObject().activeInHierarchy()) {
    GameEvent("panel_opened", {{"panel", std::string(EnumName(panelId))}});
  }
}

void PanelController::ClosePanel(PanelId panelId) {
  BasePanel* panel = FirstWithId(panelId);
  if (panel == nullptr)
    return;
  const bool was_open = panel->gameObject().activeInHierarchy();
  panel->Close();
  if (was_open)
    GameEvent("panel_closed", {{"panel", std::string(EnumName(panelId))}});
}

void PanelController::OnFirstFrame() {
  // The panels the scene starts with count as opened.
  for (const auto& ref : basePanels) {
    if (BasePanel* panel = ref.get(); panel != nullptr && panel->gameObject().activeInHierarchy()) {
      GameEvent("panel_opened", {{"panel", std::string(EnumName(panel->panelId))}});
    }
  }
}

bool PanelController::IsPanelOpen(PanelId panelId) const {
  const BasePanel* panel = FirstWithId(panelId);
  return panel != nullptr && panel->gameObject().activeInHierarchy();
}

// Unlike FirstWithId, this searches on past a closed panel with the same id.
BasePanel* PanelController::GetPanelIfOpen(PanelId panelId) const {
  for (const auto& ref : basePanels) {
    BasePanel* panel = ref.get();
    if (panel != nullptr && panel->panelId == panelId && panel->gameObject().activeInHierarchy()) {
      return panel;
    }
  }
  return nullptr;
}

float PanelController::GetScaleFactor() const {
  const engine::Canvas* c = GetCanvas();
  return c != nullptr ? c->scaleFactor() : 1.0f;
}

engine::Canvas* PanelController::GetCanvas() const {
  return gameObject().GetComponent<engine::Canvas>();
}

// The size comes from the `canvas` reference, while GetCanvas looks for a Canvas component on this
// object, so either can be there without the other.
engine::Vec2 PanelController::GetSizeDelta() const {
  const engine::GameObject* rect = canvas.get();
  return rect != nullptr ? rect->transform().size() : engine::Vec2{};
}

}  // namespace Korvel
