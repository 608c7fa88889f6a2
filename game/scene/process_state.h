// Everything the game keeps for the whole process: the values of GlobalVariable, the result
// screen's record and picture of the last game, the games-service link and its board
// identifiers, the advertising settings and the installed share sheet. The scene components'
// singletons (`Instance()` of the panel controller, the managers, the ad controller) are weak
// handles that forget a destroyed scene by themselves, so they need no reset.
#pragma once

// Puts all of it back to how a new program starts. Test programs run it around every test.
void ResetProcessState();
