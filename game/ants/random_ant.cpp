// The random draw of a new ant's kind.
#include "game/ants/base_ants.h"
#include "game/ants/big_ants.h"
#include "game/ants/ordinary_ants.h"
#include "platform/engine/core/engine.h"

// The upper bound of Range is exclusive, so the draw is 1 to 6 with the big ant and 1 to 5 without
// it. BigAnts::Create takes no mode, so kid-mode callers leave it out.
engine::GameObject& BaseAnts::GenerateRandomAnt(bool isBigAntIncluded, AntMode antMode) {
  const int kinds = isBigAntIncluded ? 6 : 5;
  switch (engine::Engine::Current().random().Range(1, kinds + 1)) {
    case 1:
      return RedAnts::Create(antMode);
    case 2:
      return BlackYellowAnts::Create(antMode);
    case 3:
      return OragneGreenAnts::Create(antMode);
    case 4:
      return PurpleAnts::Create(antMode);
    case 5:
      return MulticolorBlueAnts::Create(antMode);
    default:
      return BigAnts::Create();
  }
}
