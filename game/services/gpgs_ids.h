// The games service's identifiers of the three leaderboards, one per mode, with their defaults
// (leaderboards.json is read by the settings loader).
#pragma once

#include <string>
#include <string_view>

#include "game/shell/enums.h"

struct GPGSIds {
  static constexpr std::size_t kIdLength = 18;
  static constexpr std::string_view kDefaultTimeMode = "CgkIquibzy0time00A";
  static constexpr std::string_view kDefaultSurvivalMode = "CgkIquibzy0surv00B";
  static constexpr std::string_view kDefaultKidsMode = "CgkIquibzy0kids00C";

  std::string leaderboard_time_mode{kDefaultTimeMode};
  std::string leaderboard_survival_mode{kDefaultSurvivalMode};
  std::string leaderboard_kids_mode{kDefaultKidsMode};

  const std::string& ForMode(Korvel::GamePlayType mode) const;
};

// Letters, digits, '_' and '-', exactly 18 of them.
bool IsLeaderboardId(std::string_view id);
