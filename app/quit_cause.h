// What ended a run's frame loop, as the "quit" event's `by` field names it.
#pragma once

namespace app {

enum class QuitCause { kGame, kWindow, kSignal, kScript, kTimeUp };

// "game", "window", "signal", "script" or "quit_after".
const char* QuitCauseName(QuitCause cause);

}  // namespace app
