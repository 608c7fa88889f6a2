// The home panel's way to the games service's list of all leaderboards.
#pragma once

void ShowAllLeaderboards();
// Whether a leaderboard screen is open over the game.
bool IsLeaderboardShowing();
