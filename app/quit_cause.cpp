// The names the "quit" event gives the causes.
#include "app/quit_cause.h"

namespace app {

const char* QuitCauseName(QuitCause cause) {
  switch (cause) {
    case QuitCause::kGame:
      return "game";
    case QuitCause::kWindow:
      return "window";
    case QuitCause::kSignal:
      return "signal";
    case QuitCause::kScript:
      return "script";
    case QuitCause::kTimeUp:
      return "quit_after";
  }
  return "game";
}

}  // namespace app
