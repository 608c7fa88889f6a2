// One ant joining a field.
#include "game/ants/ant_field.h"

// Wires a new ant into a field and returns its BaseAnts component, which the object must already
// carry because the lookup result is dereferenced straight away.
BaseAnts& JoinField(engine::GameObject& ant, const AntField& field,
                    std::vector<engine::Ref<engine::GameObject>>& ants) {
  if (field.holder != nullptr)
    ant.SetParent(field.holder);
  BaseAnts& component = *ant.GetComponent<BaseAnts>();
  component.SetNativeSize();
  component.SetObserver(field.removed, field.killed);
  if (field.kidLook)
    component.ChangeToKidAnt();
  component.UpgradeBaseLine(field.baseLine);
  ants.push_back(ant.ref());
  return component;
}
