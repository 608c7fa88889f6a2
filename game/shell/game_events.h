// Reports what happens in the game to the engine's event log (panels, spawns, taps, scores,
// messages...). Callers check GameEventsOn() first where building the fields costs something.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/core/engine.h"

inline bool GameEventsOn() {
  return engine::Engine::HasCurrent() && engine::Engine::Current().events().active();
}

inline void GameEvent(std::string_view name, const std::vector<engine::EventField>& fields = {}) {
  if (GameEventsOn())
    engine::Engine::Current().events().Emit(name, fields);
}
