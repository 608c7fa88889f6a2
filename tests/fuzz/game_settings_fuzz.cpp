// Fuzzes the settings files: the first byte picks game.json, advertising.json or
// leaderboards.json and the rest becomes that file. Whatever it holds, the load must not crash,
// a refused file must leave exactly its defaults with one error line (for advertising.json: no
// asset), values held to their range only warn, and every value taken from it must pass the
// checks the game relies on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

#include "game/services/gpgs_ids.h"
#include "game/shell/game_settings.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/log.h"
#include "platform/sdk/appservices/dependency_check.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

constexpr std::string_view kFiles[] = {"game.json", "advertising.json", "leaderboards.json"};

auto GameFields(const GameSettings& s) {
  return std::tie(s.shareLink, s.storeWebAddress, s.socialPage1, s.socialPage2,
                  s.AdShowAfterGamePlayCount, s.environment, s.applicationIdentifier,
                  s.showOutsideButtons, s.appServicesDependencyStatus);
}

auto LeaderboardFields(const GPGSIds& b) {
  return std::tie(b.leaderboard_time_mode, b.leaderboard_survival_mode, b.leaderboard_kids_mode);
}

bool IsInterval(float seconds) {
  return seconds >= AdvertisingSettings::kShortestReloadInterval &&
         seconds <= AdvertisingSettings::kLongestReloadInterval;
}

void CheckValid(const GameSettings& s) {
  for (const std::string* address :
       {&s.shareLink, &s.storeWebAddress, &s.socialPage1, &s.socialPage2})
    FUZZ_CHECK(!engine::CheckOpenableAddress(*address));
  FUZZ_CHECK(!s.environment.empty() && !s.applicationIdentifier.empty());
  FUZZ_CHECK(appservices::ParseDependencyStatus(s.appServicesDependencyStatus).has_value());

  if (!s.advertising)
    return;
  const AdvertisingSettings& a = *s.advertising;
  FUZZ_CHECK(IsInterval(a.bannerReloadInterval) && IsInterval(a.interestitialReloadInterval));
  constexpr std::string_view kPositions[] = {"top",         "bottom",       "top-left", "top-right",
                                             "bottom-left", "bottom-right", "center"};
  FUZZ_CHECK(std::find(std::begin(kPositions), std::end(kPositions), a.bannerAdPosition) !=
             std::end(kPositions));
}

void CheckBoards(const GPGSIds& b) {
  for (const std::string* id :
       {&b.leaderboard_time_mode, &b.leaderboard_survival_mode, &b.leaderboard_kids_mode})
    FUZZ_CHECK(IsLeaderboardId(*id));
  FUZZ_CHECK(b.leaderboard_time_mode != b.leaderboard_survival_mode &&
             b.leaderboard_time_mode != b.leaderboard_kids_mode &&
             b.leaderboard_survival_mode != b.leaderboard_kids_mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  static const fuzz::ScratchFolder folder("settings");
  folder.Clear();
  const std::size_t chosen = data[0] % std::size(kFiles);
  folder.Write(kFiles[chosen], {reinterpret_cast<const char*>(data + 1), size - 1});

  engine::Log log;
  log.SetEcho(false);
  log.SetCapture(true);
  const GameSettings settings = LoadGameSettings(folder.path(), log);
  CheckValid(settings);
  CheckBoards(settings.leaderboards);

  // The two files left out give one error each; the chosen one at most one more, or warnings
  // for the values it had held to their range.
  std::size_t errors_for_chosen = 0;
  std::size_t warnings = 0;
  for (const engine::LogLine& line : log.CapturedLines()) {
    FUZZ_CHECK(line.level == engine::LogLevel::kError || line.level == engine::LogLevel::kWarning);
    FUZZ_CHECK(line.level == engine::LogLevel::kError ||
               line.text.find(kFiles[chosen]) != std::string::npos);
    if (line.level == engine::LogLevel::kWarning)
      ++warnings;
    else if (line.text.find(kFiles[chosen]) != std::string::npos)
      ++errors_for_chosen;
  }
  FUZZ_CHECK(errors_for_chosen <= 1);
  FUZZ_CHECK(errors_for_chosen == 0 || warnings == 0);
  FUZZ_CHECK(log.CapturedLines().size() == std::size(kFiles) - 1 + errors_for_chosen + warnings);

  if (errors_for_chosen == 1) {
    const GameSettings defaults;
    switch (chosen) {
      case 0:
        FUZZ_CHECK(GameFields(settings) == GameFields(defaults));
        break;
      case 1:
        FUZZ_CHECK(!settings.advertising);
        break;
      default:
        FUZZ_CHECK(LeaderboardFields(settings.leaderboards) ==
                   LeaderboardFields(defaults.leaderboards));
    }
  } else if (chosen == 1) {
    FUZZ_CHECK(settings.advertising.has_value());
  }
  return 0;
}
