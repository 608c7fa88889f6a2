// The result of one press on one ant.
#pragma once

#include "game/shell/enums.h"

struct AntTapSummary {
  bool isTapped;  // the press fell on the ant and counted
  bool isKilled;  // this press took the ant's last life; only with isTapped
  AntType antType;

  AntTapSummary(bool _isTapped, bool _isKilled, AntType _antType)
      : isTapped(_isTapped), isKilled(_isKilled), antType(_antType) {}
};
