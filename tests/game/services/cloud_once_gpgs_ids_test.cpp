// The leaderboard identifiers handed to the services: each mode posts to its own board.
#include <gtest/gtest.h>

#include "game/services/cloud_once_services.h"
#include "game/services/gpgs_ids.h"

namespace {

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
