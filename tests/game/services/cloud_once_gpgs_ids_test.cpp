// The leaderboard identifiers read from the settings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/services/cloud_once_services.h"
#include "game/services/gpgs_ids.h"
#include "platform/testing/harness.h"

namespace {

TEST(GPGSIdsTest, SettingsOverrideOnlyWellFormedIdentifiers) {
  struct Case {
    const char* json;
    const char* time;
    std::size_t warnings;
  };
  const Case cases[] = {
      {R"({"leaderboard_time_mode": "CgkIabcdefghijklmQ"})", "CgkIabcdefghijklmQ", 0},
      {R"({})", "CgkIquibzy0time00A", 0},
      {R"({"leaderboard_time_mode": "short"})", "CgkIquibzy0time00A", 1},
      {R"({"leaderboard_time_mode": 42})", "CgkIquibzy0time00A", 1},
      {R"({"leaderboard_time_mode": "CgkI../../etc/pass"})", "CgkIquibzy0time00A", 1},
      {R"(["CgkIabcdefghijklmQ"])", "CgkIquibzy0time00A", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    engine::testing::Harness h;
    const GPGSIds ids = GPGSIds::FromJson(nlohmann::json::parse(c.json), h.log());
    EXPECT_EQ(ids.leaderboard_time_mode, c.time);
    EXPECT_EQ(ids.leaderboard_survival_mode, GPGSIds::kDefaultSurvivalMode);
    EXPECT_EQ(h.LinesAtLeast(engine::LogLevel::kWarning).size(), c.warnings);
  }
}

TEST(GPGSIdsTest, ConfigureGivesEachModeItsBoard) {
  GPGSIds ids;
  ids.leaderboard_kids_mode = "CgkIkidskidskids00";
  CloudOnceServices::Configure(nullptr, ids);
  EXPECT_EQ(CloudOnceServices::LeaderBoardFor(Korvel::GamePlayType::Kid), "CgkIkidskidskids00");
  EXPECT_EQ(CloudOnceServices::LeaderBoardFor(Korvel::GamePlayType::Time),
            GPGSIds::kDefaultTimeMode);
  EXPECT_EQ(CloudOnceServices::LeaderBoardFor(Korvel::GamePlayType::Survival),
            GPGSIds::kDefaultSurvivalMode);
}

}  // namespace
