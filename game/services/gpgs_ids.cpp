// Loading the leaderboard identifiers from the settings.
#include "game/services/gpgs_ids.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"

static_assert(GPGSIds::kDefaultTimeMode.size() == GPGSIds::kIdLength);
static_assert(GPGSIds::kDefaultSurvivalMode.size() == GPGSIds::kIdLength);
static_assert(GPGSIds::kDefaultKidsMode.size() == GPGSIds::kIdLength);

bool IsLeaderboardId(std::string_view id) {
  return id.size() == GPGSIds::kIdLength && std::all_of(id.begin(), id.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
         });
}

GPGSIds GPGSIds::FromJson(const nlohmann::json& settings, engine::Log& log) {
  GPGSIds ids;
  if (!settings.is_object()) {
    log.Warning("leaderboards: the identifiers are not a JSON object; using the defaults");
    return ids;
  }
  for (auto [key, field] : {std::pair{"leaderboard_time_mode", &ids.leaderboard_time_mode},
                            std::pair{"leaderboard_survival_mode", &ids.leaderboard_survival_mode},
                            std::pair{"leaderboard_kids_mode", &ids.leaderboard_kids_mode}}) {
    auto it = settings.find(key);
    if (it == settings.end())
      continue;
    if (it->is_string() && IsLeaderboardId(it->get_ref<const std::string&>())) {
      *field = it->get<std::string>();
    } else {
      log.Warning(std::string("leaderboards: ") + key +
                  " is not an 18-character identifier; using the default");
    }
  }
  return ids;
}

const std::string& GPGSIds::ForMode(Korvel::GamePlayType mode) const {
  switch (mode) {
    case Korvel::GamePlayType::Survival:
      return leaderboard_survival_mode;
    case Korvel::GamePlayType::Kid:
      return leaderboard_kids_mode;
    case Korvel::GamePlayType::Time:
      break;
  }
  return leaderboard_time_mode;
}
