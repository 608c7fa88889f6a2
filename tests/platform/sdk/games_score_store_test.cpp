// The leaderboard database: ordering, bests, persistence and damaged files.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdk/games/score_store.h"
#include "platform/testing/harness.h"

namespace {

using games::ScoreEntry;
using games::ScoreStore;

class ScoreStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return h.dataFolder() / "games" / "scores.sqlite3"; }
  engine::testing::Harness h;
};

TEST_F(ScoreStoreTest, TopTenByScoreThenEarlierTimeOnlyForThatBoard) {
  ScoreStore store(File());
  ASSERT_TRUE(store.available());
  // Twelve scores; the tie at 500 is posted later-time first, so the order must come from time.
  const long long scores[] = {40, 500, 90, 500, 10, 700, 20, 30, 60, 80, 70, 50};
  const double times[] = {1, 9, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12};
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(store.Add("board-a", i % 2 == 0 ? "ana" : "ben", scores[i], times[i]));
  ASSERT_TRUE(store.Add("board-b", "ana", 9999, 0));

  const std::vector<ScoreEntry> top = store.Top("board-a");
  ASSERT_EQ(top.size(), 10u);
  std::vector<long long> got;
  for (const ScoreEntry& e : top)
    got.push_back(e.score);
  EXPECT_EQ(got, (std::vector<long long>{700, 500, 500, 90, 80, 70, 60, 50, 40, 30}));
  EXPECT_EQ(top[1].time, 3.0) << "the earlier of the tied scores ranks first";
  EXPECT_EQ(top[1].player, "ben");
  EXPECT_EQ(top[2].time, 9.0);
  EXPECT_TRUE(store.Top("board-c").empty());
}

TEST_F(ScoreStoreTest, BestPerPlayerAndBoard) {
  ScoreStore store(File());
  store.Add("time", "ana", 120, 1);
  store.Add("time", "ana", 340, 2);
  store.Add("time", "ben", 900, 3);
  store.Add("kids", "ana", 15, 4);
  EXPECT_EQ(store.Best("time", "ana"), 340);
  EXPECT_EQ(store.Best("time", "ben"), 900);
  EXPECT_EQ(store.Best("kids", "ana"), 15);
  EXPECT_EQ(store.Best("kids", "ben"), std::nullopt);
  EXPECT_EQ(store.Best("survival", "ana"), std::nullopt);
}

TEST_F(ScoreStoreTest, ScoresSurviveReopening) {
  {
    ScoreStore store(File());
    store.Add("time", "ana", 250, 1);
    store.Add("time", "ana", 80, 2);
  }
  ScoreStore reopened(File());
  ASSERT_TRUE(reopened.available());
  ASSERT_EQ(reopened.Top("time").size(), 2u);
  EXPECT_EQ(reopened.Best("time", "ana"), 250);
  EXPECT_TRUE(h.LinesAtLeast(engine::LogLevel::kWarning).empty());
}

TEST_F(ScoreStoreTest, UnusableFileWarnsOnceAndWorksWithoutStorage) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"garbage",
       [](const std::filesystem::path& p) { std::ofstream(p) << std::string(8192, 'x'); }},
      {"damaged header",
       [](const std::filesystem::path& p) {
         std::ofstream out(p, std::ios::binary);
         out << "SQLite format 3" << '\0' << std::string(4080, '\xff');
       }},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = h.dataFolder() / (std::string(c.name) + ".sqlite3");
    c.make(file);
    h.log().ClearCaptured();
    ScoreStore store(file);
    EXPECT_FALSE(store.available());
    EXPECT_EQ(h.LinesAtLeast(engine::LogLevel::kWarning).size(), 1u);
    EXPECT_FALSE(store.Add("time", "ana", 10, 0));
    EXPECT_TRUE(store.Top("time").empty());
    EXPECT_EQ(store.Best("time", "ana"), std::nullopt);
  }
}

}  // namespace
