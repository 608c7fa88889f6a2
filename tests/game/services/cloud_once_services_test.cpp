// The leaderboard service: posting and showing while signed in, and the one action that waits
// for a sign-in (the score of a finished game or a board request).
#include <gtest/gtest.h>

#include "game/services/cloud_once_services.h"
#include "platform/testing/harness.h"

namespace {

using Korvel::GamePlayType;

// Exercises the leaderboard service with a real GamesClient that keeps its scores in the harness's
// data folder. Use installs a new client and returns the shared service; a test then submits
// scores or asks for boards and steps frames so that the sign-in can finish. Posts reads the
// results back from the score store and Shown from the recorded events, while the waiting
// accessors expose the one action that is held until the sign-in is over.
class CloudOnceServicesTest : public ::testing::Test {
 protected:
  CloudOnceServicesTest() { h.Start(); }

  // Every call installs a client that is not signed in yet. ABoardRequestReplacesTheWaitingScore
  // relies on this in its second pass, which would otherwise show the board at once.
  CloudOnceServices& Use(bool sign_in_fails = false) {
    games::GamesClientOptions options = CloudOnceServices::ClientOptions(h.dataFolder());
    options.playerName = "ana";
    options.failSignIn = sign_in_fails;
    CloudOnceServices::Configure(std::make_unique<games::GamesClient>(options));
    return CloudOnceServices::Instance();
  }
  // (board, score) of every post so far, as the database holds them (its queries wait for the
  // rows posted before them).
  std::vector<std::pair<std::string, std::string>> Posts() const {
    std::vector<std::pair<std::string, std::string>> out;
    const games::ScoreStore& scores = CloudOnceServices::Instance().client().scores();
    // The boards are read in a fixed order, so the result is grouped by board and does not tell
    // which score was posted first.
    for (const std::string& board :
         {CloudOnceServices::TimeLeaderBoard, CloudOnceServices::SruvivalLeaderBoard,
          CloudOnceServices::KidLeaderBoard}) {
      for (const games::ScoreEntry& entry : scores.Top(board, 100))
        out.emplace_back(board, std::to_string(entry.score));
    }
    return out;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& e : h.EventsNamed("leaderboard_shown"))
      out.push_back(e.Field("board"));
    return out;
  }

  engine::testing::Harness h;
};

TEST_F(CloudOnceServicesTest, SignedInPostsAndShowsAtOnce) {
  CloudOnceServices& services = Use();
  services.Initialize();
  // One frame is enough to finish the sign-in that Initialize began. The assertion below guards
  // the rest of the test, which would otherwise run through the waiting path.
  h.Step();
  ASSERT_TRUE(services.client().localUser().authenticated());

  services.SubmitToLeaderBoard(420, CloudOnceServices::LeaderBoardFor(GamePlayType::Survival));
  // Read without stepping a frame, since a signed-in score is posted directly. The outer
  // parentheses keep the commas inside the braces from splitting the macro's arguments, and
  // decltype names the type without calling Posts.
  EXPECT_EQ(Posts(), (decltype(Posts()){{CloudOnceServices::SruvivalLeaderBoard, "420"}}));
  EXPECT_EQ(services.client().scores().Best(CloudOnceServices::SruvivalLeaderBoard, "ana"), 420);

  services.ShowLeaderBoard(CloudOnceServices::TimeLeaderBoard);
  EXPECT_EQ(Shown(), (std::vector<std::string>{CloudOnceServices::TimeLeaderBoard}));
  EXPECT_TRUE(services.IsLeaderBoardShowing());
  services.ShowLeaderBoard();
  EXPECT_EQ(Shown(), (std::vector<std::string>{CloudOnceServices::TimeLeaderBoard, ""}));
  EXPECT_FALSE(services.hasWaitingAction());
}

TEST_F(CloudOnceServicesTest, AScoreWaitsForTheSignInAndIsPostedOnce) {
  CloudOnceServices& services = Use();
  services.Initialize();  // the start-up sign-in is still running when the game ends
  services.SubmitToLeaderBoard(300, CloudOnceServices::KidLeaderBoard);
  EXPECT_TRUE(Posts().empty());
  EXPECT_EQ(services.waitingScore(), 300);
  EXPECT_TRUE(services.hasWaitingAction());
  h.Step(3);
  EXPECT_EQ(Posts(), (decltype(Posts()){{CloudOnceServices::KidLeaderBoard, "300"}}));
  // A successful post resets the stored score along with the action, unlike a failed sign-in,
  // which keeps the score.
  EXPECT_EQ(services.waitingScore(), 0);
  EXPECT_EQ(services.waitingLeaderBoard(), "");
  EXPECT_FALSE(services.hasWaitingAction());
}

TEST_F(CloudOnceServicesTest, ABoardRequestReplacesTheWaitingScore) {
  for (bool all_boards : {false, true}) {
    SCOPED_TRACE(all_boards ? "all boards" : "one board");
    // The harness outlives both passes, so the board shown in the first would otherwise still be
    // listed in the second.
    h.ClearEvents();
    CloudOnceServices& services = Use();
    // Initialize is not called here: submitting while signed out is enough to get a sign-in going.
    services.SubmitToLeaderBoard(300, CloudOnceServices::TimeLeaderBoard);
    if (all_boards)
      services.ShowLeaderBoard();
    else
      services.ShowLeaderBoard(CloudOnceServices::TimeLeaderBoard);
    EXPECT_TRUE(Shown().empty());
    h.Step(3);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{all_boards ? "" : CloudOnceServices::TimeLeaderBoard}));
    EXPECT_TRUE(Posts().empty()) << "the waiting score is not posted";
    EXPECT_EQ(services.waitingLeaderBoard(), "");
  }
}

TEST_F(CloudOnceServicesTest, AfterAFailedSignInTheNextScoreReplacesTheOldOne) {
  CloudOnceServices& services = Use(/*sign_in_fails=*/true);
  services.SubmitToLeaderBoard(100, CloudOnceServices::TimeLeaderBoard);
  h.Step(3);
  EXPECT_TRUE(Posts().empty());
  EXPECT_FALSE(services.hasWaitingAction()) << "a failed sign-in drops the action";
  EXPECT_EQ(services.waitingScore(), 100) << "but keeps its data";
  EXPECT_TRUE(h.LinesAtLeast(engine::LogLevel::kWarning).empty()) << "and says nothing";

  services.client().localUser().SetSignInFails(false);
  // The 100 is still stored, but it no longer has an action. The new score overwrites it before
  // the sign-in is answered, so only 250 reaches the store.
  services.SubmitToLeaderBoard(250, CloudOnceServices::SruvivalLeaderBoard);
  EXPECT_EQ(services.waitingScore(), 250);
  h.Step(3);
  EXPECT_EQ(Posts(), (decltype(Posts()){{CloudOnceServices::SruvivalLeaderBoard, "250"}}));
}

TEST_F(CloudOnceServicesTest, AWaitingZeroIsDroppedAfterSignIn) {
  CloudOnceServices& services = Use();
  // A stored score of 0 counts as nothing to post: the sign-in succeeds, yet no row is written.
  services.SubmitToLeaderBoard(0, CloudOnceServices::TimeLeaderBoard);
  h.Step(3);
  EXPECT_TRUE(services.client().localUser().authenticated());
  EXPECT_TRUE(Posts().empty());
  EXPECT_EQ(services.waitingLeaderBoard(), "");
}

TEST_F(CloudOnceServicesTest, WithoutAClientOneIsMadeInTheEnginesDataFolder) {
  CloudOnceServices::Configure(nullptr);
  CloudOnceServices& services = CloudOnceServices::Instance();
  services.SubmitToLeaderBoard(75, CloudOnceServices::KidLeaderBoard);
  h.Step();
  EXPECT_EQ(Posts().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(h.dataFolder() / "leaderboards.sqlite3"));

  // A new run with another data folder gets a client of its own.
  engine::testing::Harness other;
  other.Start();
  // The same service now leads to a different client, signed out and without scores on the kids
  // board, although 75 was posted there just before. Client and store belong to the data folder of
  // the running engine.
  EXPECT_FALSE(services.client().localUser().authenticated());
  EXPECT_TRUE(services.client().scores().Top(CloudOnceServices::KidLeaderBoard).empty());
}

}  // namespace
