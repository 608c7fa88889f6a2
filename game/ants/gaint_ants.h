// The giant ant: many lives, a life bar, and only every third press on its front half counts.
#pragma once

#include "game/ants/base_ants.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/image.h"

class GaintAnts final : public BaseAnts {
 public:
  // The ant with its life bar, before it is given its native size.
  static engine::GameObject& Create(AntMode antMode);

  int TapCount() const { return tapCount; }
  void TapCount(int value) { tapCount = value; }
  // The fill image of the life bar; none before SetInitialProgessbar.
  engine::Image* progressBar() const { return progressBar_.get(); }

  AntTapSummary HandleCollisionEvent(engine::Vec2 touchPos) override;
  std::string GetMessage() const override;
  // The giant of the kids mode already has its kids look.
  void ChangeToKidAnt() override {}

  // Builds the life bar above the ant's centre, sized from the ant's rect as it is now.
  void SetInitialProgessbar();
  // A short fade to 0.6 and back; presses are ignored until it ends.
  void Anthurted();

 private:
  void Initialize(AntMode antMode);

  // Front-half presses since the last one that counted.
  int tapCount = 0;
  engine::Ref<engine::Image> progressBar_;
};
