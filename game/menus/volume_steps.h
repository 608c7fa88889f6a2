// A staircase of five steps for one volume, 0, 25, 50, 75 and 100 %: a press on a step sets the
// volume there (stored and heard at once), and the steps up to it light up.
#pragma once

#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/ui/image.h"

class VolumeSteps : public engine::Component {
 public:
  enum class Channel { kSound, kMusic };
  static constexpr int kSteps = 5;

  Channel channel = Channel::kSound;
  // The steps' pictures, lowest first: step i stands for i × 25 %.
  std::vector<engine::Ref<engine::Image>> steps;
  engine::Color lit = engine::Color::FromBytes(69, 173, 54);
  engine::Color unlit = engine::Color::FromBytes(214, 218, 224);

  void OnActivated() override { Show(); }
  // The click follows the change, so it is heard at the new sound volume.
  void OnClick_Step(int step);
  // Lights the steps up to the stored volume.
  void Show();
  int percent() const;
};
