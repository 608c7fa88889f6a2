// Initialises the online services under an environment name on the first frame.
#pragma once

#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/routine.h"

class InitializeOnlineServices : public engine::Component {
 public:
  std::string environment = "production";

  void OnFirstFrame() override;
  // True once the services have answered, whatever they said.
  bool finished() const { return finished_; }

 private:
  engine::Routine Initialize();
  bool finished_ = false;
};
