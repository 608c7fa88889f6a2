// Every enumeration the game shares, with the numeric values stored files and logs rely on.
#pragma once

#include <cstdint>

// Scoped enumerations with a fixed 32-bit type and written-out values, so moving a line changes
// nothing, while renumbering changes what a stored number means. Being scoped, they can repeat
// names such as Time and need a cast to become an integer or one another. Those with an EnumName
// overload also need a table row in enum_names.cpp for each new value, or it is reported as
// "Unknown".
enum class AntType : std::int32_t {
  RED_ANTS = 1000,
  MULTICOLOR_ANTS = 1001,
  ORANGE_ANTS = 1002,
  PURPLE_ANTS = 1003,
  BLACK_ANTS = 1004,
  BIG_ANTS = 1005,
  GIANT_ANTS = 1006,
};

enum class AntState : std::int32_t {
  kAntIdle = 0,
  kAntWalking = 1,
  kAntHitted = 2,
  kAntGoingToAttack = 3,
  kAlreadyAttacked = 4,
  kInActive = 5,
};

enum class AntAction : std::int32_t {
  destinationBase = 0,
  triangleAction = 1,
  stateAction = 2,
  centerAction = 3,
  togatherAtPoint = 4,
  waveAction = 5,
};

enum class AntMode : std::int32_t { Time = 0, Survival = 1, Kid = 2 };

enum class AntKilledType : std::int32_t { CrossBaseLine = 0, ByTap = 1 };

// Pausing has two values so that the interrupted phase is not lost: 2 came from the countdown, 3
// from the running game.
enum class CurrentStateOfGame : std::int32_t {
  kCountDowning = 0,
  kRunning = 1,
  kPausedWhileCountDowning = 2,
  kPausedWhileRunning = 3,
  kGameOver = 4,
};

enum class AntActivitySequence : std::int32_t {
  kGaintAntSequenceStarted = 0,
  kNormalAntSequenceStarted = 1,
  KAllAntSequence = 2,
};

enum class MessageType : std::int32_t {
  AntTapped = 0,
  AntKilled = 1,
  Smash = 2,
  HighScore = 3,
  HealthDecrease = 4,
  Combo = 5,
  GameOver = 6,
};

enum class GameOverType : std::int32_t { TIME = 0, SURVIVAL = 1, KIDS = 2 };

// The value 2 belongs to no button.
enum class HomePanelBtnType : std::int32_t {
  ButtonModes = 0,
  ButtonShare = 1,
  ButtonSettings = 3,
  ButtonLeaderBoard = 4,
  ButtonFacebook = 5,
  ButtonTwitter = 6,
  ButtonMail = 7,
  ButtonBack = 8,
};

// Its names also form the stored keys of the chosen elements.
enum class ELementType : std::int32_t { bg = 0, food = 1, music = 2 };

namespace Korvel {

enum class PanelId : std::int32_t {
  // Zero, so a value-initialized PanelId is None, which opens no panel when passed as the next
  // one.
  None = 0,
  DefaultPanel = 1,
  HomePanel = 2,
  SettingPanel = 3,
  ModesPanel = 4,
  SelectionPanel = 5,
  TimeModePanel = 6,
  SurvivalMode = 7,
  KidMode = 8,
  GameOverPanel = 9,
  Credit = 10,
};

enum class GamePlayType : std::int32_t { Time = 0, Survival = 1, Kid = 2 };

}  // namespace Korvel
