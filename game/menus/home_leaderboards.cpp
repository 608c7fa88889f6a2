// Shows every leaderboard through the games service.
#include "game/menus/home_leaderboards.h"

#include "game/services/cloud_once_services.h"

void ShowAllLeaderboards() {
  CloudOnceServices::Instance().ShowLeaderBoard();
}
