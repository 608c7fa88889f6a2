// The result of a finished game, handed from the game screens to the result screen.
#pragma once

#include "game/shell/enums.h"

struct GameOverSummary {
  GameOverType type;
  float score;  // a whole number

  GameOverSummary(GameOverType _type, float _score) : type(_type), score(_score) {}
};
