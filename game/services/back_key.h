// The back key as the game's screens see it. A leaderboard screen or an interstitial laid over
// the game owns the key while it shows, as a screen of its own would on a phone.
#pragma once

// True when the back key went down this frame and no such screen is showing.
bool BackKeyReachesPanels();
