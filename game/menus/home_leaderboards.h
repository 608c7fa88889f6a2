// The home panel's way to the games service's list of all leaderboards.
#pragma once

void ShowAllLeaderboards();
