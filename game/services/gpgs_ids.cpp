// The leaderboard identifiers: their form and which mode posts to which.
#include "game/services/gpgs_ids.h"

#include <algorithm>
#include <cctype>

// Checks at compile time that the default leaderboard ids have the required length, tests the form
// of other ids and picks the id for a game mode.
static_assert(GPGSIds::kDefaultTimeMode.size() == GPGSIds::kIdLength);
static_assert(GPGSIds::kDefaultSurvivalMode.size() == GPGSIds::kIdLength);
static_assert(GPGSIds::kDefaultKidsMode.size() == GPGSIds::kIdLength);

bool IsLeaderboardId(std::string_view id) {
  return id.size() == GPGSIds::kIdLength && std::all_of(id.begin(), id.end(), [](char c) {
           // The cast is needed because isalnum has undefined behaviour for negative values, which
           // a plain char can hold.
           return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
         });
}

const std::string& GPGSIds::ForMode(Korvel::GamePlayType mode) const {
  switch (mode) {
    case Korvel::GamePlayType::Survival:
      return leaderboard_survival_mode;
    case Korvel::GamePlayType::Kid:
      return leaderboard_kids_mode;
    // Time shares the final return, so a value outside the enum gets that board too.
    case Korvel::GamePlayType::Time:
      break;
  }
  return leaderboard_time_mode;
}
