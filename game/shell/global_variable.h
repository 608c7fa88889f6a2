// Game-wide tuning values shared by every screen, and the heading angle helper.
#pragma once

#include "game/shell/enums.h"

class GlobalVariable {
 public:
  GlobalVariable() = delete;

  // The common multiplier of ant walking times and of every change of gameSpeedVariance.
  static float SpeedFactor() { return 1.0f; }

  static inline float scaleFactor = 1.0f;
  static inline float normalAntSpeed = 400.0f;
  static inline float antAnimationSpeed = 0.45f;
  // Divides every ant walking time: larger is faster. 0 until a screen starts ants.
  static inline float gameSpeedVariance = 0.0f;
  static inline Korvel::GamePlayType currentGameType = Korvel::GamePlayType::Time;

  // The rotation about the screen normal (counter-clockwise, degrees) that turns a sprite drawn
  // facing up to face along (x, y): (0,1) gives 0, (1,1) gives -45, (0,-1) gives 180. The range
  // is -90 to 270; (0,0) gives NaN.
  static float GetAngle(float x, float y);

  // Puts every value back to what it is when the program starts (each test starts from there).
  static void ResetToStartValues();
};
