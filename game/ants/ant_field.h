// How a newly made ant joins a play field, the same steps for every owner: the modes, the home
// screen's ants and the benchmarks' busy game.
#pragma once

#include <vector>

#include "game/ants/base_ants.h"
#include "platform/engine/core/game_object.h"

struct AntField {
  engine::GameObject* holder = nullptr;  // parent of the field's ants; none keeps the ant a root
  BaseAnts::AntCallback removed;         // the ant crossed the base line or walked off
  BaseAnts::AntCallback killed;          // the ant was tapped to death
  float baseLine = 0.0f;                 // the food line in canvas units; 0 is the bottom edge
  bool kidLook = false;                  // the kids mode's look
};

// Puts `ant` under the field's holder at its native size, reporting to the owner through the
// field's callbacks and stopping at its base line, and adds it to the owner's list. The caller
// starts its walk.
BaseAnts& JoinField(engine::GameObject& ant, const AntField& field,
                    std::vector<engine::Ref<engine::GameObject>>& ants);
