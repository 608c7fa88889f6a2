// The games service's identifiers of the three leaderboards, one per mode, with their defaults.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/shell/enums.h"

namespace engine {
class Log;
}

struct GPGSIds {
  static constexpr std::size_t kIdLength = 18;
  static constexpr std::string_view kDefaultTimeMode = "CgkIquibzy0time00A";
  static constexpr std::string_view kDefaultSurvivalMode = "CgkIquibzy0surv00B";
  static constexpr std::string_view kDefaultKidsMode = "CgkIquibzy0kids00C";

  std::string leaderboard_time_mode{kDefaultTimeMode};
  std::string leaderboard_survival_mode{kDefaultSurvivalMode};
  std::string leaderboard_kids_mode{kDefaultKidsMode};

  // Reads the keys "leaderboard_time_mode", "leaderboard_survival_mode" and
  // "leaderboard_kids_mode"; a missing key keeps its default, a value that is not an
  // 18-character identifier keeps it too, with a warning.
  static GPGSIds FromJson(const nlohmann::json& settings, engine::Log& log);

  const std::string& ForMode(Korvel::GamePlayType mode) const;
};

// Letters, digits, '_' and '-', exactly 18 of them.
bool IsLeaderboardId(std::string_view id);
