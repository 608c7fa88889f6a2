// Keeps a rect of the user interface inside the screen's safe area, clear of notches.
#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/transform.h"

class SafeArea : public engine::Component {
 public:
  void OnCreated() override;
  void OnActivated() override;
  // The anchors span the safe area; offsets are left alone, so a rect with zero offsets covers
  // exactly the safe area. A change while the rect stays active is not followed.
  void FitArea();

 private:
  // Our own rect, which lives exactly as long as this component.
  engine::Transform* rectTransform = nullptr;
};
