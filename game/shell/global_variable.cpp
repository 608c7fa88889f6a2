// The heading angle.
#include "game/shell/global_variable.h"

#include <cmath>

float GlobalVariable::GetAngle(float x, float y) {
  // In 32-bit floats throughout; a zero y gives an infinite quotient and so -90 or 90.
  float a = std::atan(x / y);
  a = a * -57.295776f;
  if (y < 0.0f)
    return a + 180.0f;
  return a;
}

void GlobalVariable::ResetToStartValues() {
  scaleFactor = 1.0f;
  normalAntSpeed = 400.0f;
  antAnimationSpeed = 0.45f;
  gameSpeedVariance = 0.0f;
  currentGameType = Korvel::GamePlayType::Time;
}
