// The big ant: three taps to squash, slow, and worth its lives times its points on the kill.
#pragma once

#include "game/ants/base_ants.h"

class BigAnts final : public BaseAnts {
 public:
  static engine::GameObject& Create();

 protected:
  void LoadAnimation() override;

 private:
  void Initialize();
};
