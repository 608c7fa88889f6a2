// The local games-service client: sign-in through the main-thread queue, score posting and the
// leaderboard overlay over a running scene.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"
#include "platform/sdk/games/games_client.h"
#include "platform/testing/harness.h"

namespace {

using games::GamesClient;
using games::GamesClientOptions;
using games::LeaderboardOverlay;

// Drives a games client against a running scene and reads the results back from the scene, the
// captured events and the score store. The fixture lays a full-screen game button under the
// overlay and counts its clicks, so a test can tell whether a press got past the leaderboard.
// Clients are made per test on one database file in the harness's data folder, which lets a later
// client see what an earlier one stored. Sign-in, score completions and screens are checked after
// a Step(), because they arrive on a later frame than the call.
class GamesClientTest : public ::testing::Test {
 protected:
  GamesClientTest() {
    // A full-screen game button under everything, to see whether presses get through.
    engine::GameObject& canvas = h.CreateCanvas("Game");
    engine::GameObject& play = canvas.AddChild("Play");
    // Anchors from corner to corner with a zero size delta stretch the button over its whole
    // parent.
    play.transform().SetAnchors({0, 0}, {1, 1});
    play.transform().SetSizeDelta({0, 0});
    play.AddComponent<engine::Image>();
    play.AddComponent<engine::Button>().AddListener([this] { ++gameClicks; });
    h.Start();
    h.Step();
  }
  // Every client made here opens the same scores.sqlite3, so a second one in a test acts as the
  // next start of the game. The clock lambda reads the fixture's field at the time of the call, so
  // a test can change the time of later scores by assigning clock. It captures this, so a client
  // must not outlive the fixture.
  std::unique_ptr<GamesClient> MakeClient(bool fail = false) {
    GamesClientOptions options{.playerName = "ana",
                               .databaseFile = h.dataFolder() / "scores.sqlite3",
                               .leaderboards = {{"board-time", "Time Mode"},
                                                {"board-surv", "Survival Mode"},
                                                {"board-kids", "Kids Mode"}},
                               .failSignIn = fail,
                               .clock = [this] { return clock; }};
    auto client = std::make_unique<GamesClient>(options);
    client->Activate();
    return client;
  }
  // Steps one frame because the flag is set by the queued completion, not by Authenticate itself.
  // A failed ASSERT here leaves just this helper; the calling test goes on.
  void SignIn(GamesClient& client) {
    client.localUser().Authenticate(nullptr);
    h.Step();
    ASSERT_TRUE(client.localUser().authenticated());
  }
  // Looks the overlay up afresh on each call, as screens replace one another. A root that is found
  // but already destroyed counts as no overlay.
  LeaderboardOverlay* Overlay() {
    engine::GameObject* root = h.scene().Find(LeaderboardOverlay::kObjectName);
    return root != nullptr && !root->destroyed() ? root->GetComponent<LeaderboardOverlay>()
                                                 : nullptr;
  }
  // Joins a line's text and its optional value, so "1.  ana" with the value 120 reads "1.  ana |
  // 120". A missing line gives an empty string, while a line without a Text child would crash.
  std::string LineText(int n) {
    engine::GameObject* line = h.scene().Find("Line" + std::to_string(n));
    if (line == nullptr)
      return "";
    std::string text = line->FindChild("Text")->GetComponent<engine::TextLabel>()->text;
    if (engine::GameObject* value = line->FindChild("Value"))
      text += " | " + value->GetComponent<engine::TextLabel>()->text;
    return text;
  }
  // Needs an open overlay that has a child of this name; neither is checked, so assert on
  // Overlay() first.
  engine::Vec2 Where(const char* name) {
    return Overlay()->gameObject().FindChild(name)->transform().position().xy();
  }

  engine::testing::Harness h;
  int gameClicks = 0;
  double clock = 0;
};

TEST_F(GamesClientTest, SignInCompletesOnALaterFrameWithTheFlagAlreadySet) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "succeeding");
    // The harness outlives both rounds, so without this the second round would also count the
    // first one's sign_in event.
    h.ClearEvents();
    auto client = MakeClient(fail);
    std::vector<std::pair<bool, bool>> calls;  // (result, flag seen inside the callback)
    client->localUser().Authenticate(
        [&](bool ok) { calls.emplace_back(ok, client->localUser().authenticated()); });
    EXPECT_TRUE(calls.empty()) << "never inside the call";
    EXPECT_FALSE(client->localUser().authenticated());
    h.Step();
    ASSERT_EQ(calls.size(), 1u);
    // The pair holds the result and the flag read inside the callback: (true, true) on success and
    // (false, false) on failure. The flag must therefore be settled before the callback runs.
    EXPECT_EQ(calls[0], std::make_pair(!fail, !fail));
    EXPECT_EQ(client->localUser().authenticated(), !fail);
    ASSERT_EQ(h.EventsNamed("sign_in").size(), 1u);
    EXPECT_EQ(h.EventsNamed("sign_in")[0].Field("ok"), fail ? "false" : "true");
    // Further frames must not deliver the same completion again.
    h.Step(3);
    EXPECT_EQ(calls.size(), 1u);
  }
}

TEST_F(GamesClientTest, ACompletionAfterTheClientIsGoneIsDropped) {
  bool called = false;
  // The temporary client is destroyed at the end of this statement, so its completion is still
  // queued when the next frame runs.
  MakeClient()->localUser().Authenticate([&](bool) { called = true; });
  h.Step();
  EXPECT_FALSE(called);
}

TEST_F(GamesClientTest, ScoresAreStoredOnlyForASignedInPlayerOnAKnownBoard) {
  auto client = MakeClient();
  std::vector<bool> results;
  auto record = [&](bool ok) { results.push_back(ok); };
  // Posted before sign-in, so it is refused; its false arrives by the frame that SignIn steps.
  client->ReportScore(50, "board-time", record);
  SignIn(*client);
  EXPECT_EQ(results, (std::vector<bool>{false}));
  client->ReportScore(120, "board-time", record);
  client->ReportScore(70, "no-such-board", record);
  EXPECT_EQ(results.size(), 1u) << "completions come on a later frame";
  // The score is written on the store's own thread. Waiting first makes sure that the following
  // frame finds the outcome ready to deliver.
  client->scores().WaitForWrites();
  h.Step();
  EXPECT_EQ(results, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(client->scores().Best("board-time", "ana"), 120);
  // Three scores were reported, but the one before sign-in and the one for the unknown board leave
  // no submit event.
  ASSERT_EQ(h.EventsNamed("leaderboard_submit").size(), 1u);
  EXPECT_EQ(h.EventsNamed("leaderboard_submit")[0].Field("board"), "board-time");
  EXPECT_EQ(h.EventsNamed("leaderboard_submit")[0].Field("score"), "120");
  EXPECT_EQ(h.EventsNamed("leaderboard_submit")[0].Field("ok"), "true");
}

TEST_F(GamesClientTest, BoardScreenShowsTheTopTenWithRanksAndMarksTheBest) {
  auto client = MakeClient();
  SignIn(*client);
  for (int i = 1; i <= 12; ++i) {
    // Gives each score its own time. The scores run from 10 to 120, so the tenth line holds 120 -
    // 9 * 10 = 30, and 20 and 10 fall off the board.
    clock = i;
    client->ReportScore(i * 10, "board-time", nullptr);
  }
  // The test does not wait for the twelve writes, so the screen has to take in posts that may
  // still be queued.
  client->ShowLeaderboardUI("board-time");
  h.Step();

  ASSERT_NE(Overlay(), nullptr);
  engine::GameObject& root = Overlay()->gameObject();
  EXPECT_EQ(h.scene().root(h.scene().rootCount() - 1), &root) << "drawn after everything";
  EXPECT_NE(root.GetComponent<engine::Canvas>(), nullptr);
  EXPECT_EQ(root.FindChild("Title")->GetComponent<engine::TextLabel>()->text, "Time Mode");
  EXPECT_EQ(LineText(1), "1.  ana | 120");
  EXPECT_EQ(LineText(10), "10.  ana | 30");
  EXPECT_EQ(root.FindChild("Line11"), nullptr);
  EXPECT_EQ(root.FindChild("Footer")->GetComponent<engine::TextLabel>()->text, "Your best: 120");
  ASSERT_EQ(h.EventsNamed("leaderboard_shown").size(), 1u);
  EXPECT_EQ(h.EventsNamed("leaderboard_shown")[0].Field("board"), "board-time");

  h.Tap({100, 1850});
  EXPECT_EQ(gameClicks, 0) << "the backdrop takes presses meant for the game";
  EXPECT_TRUE(client->IsShowingLeaderboard());
}

TEST_F(GamesClientTest, ClosesByItsButtonAndByTheBackKey) {
  auto client = MakeClient();
  SignIn(*client);
  client->ShowLeaderboardUI("board-kids");
  h.Step();
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(LineText(1), "No scores yet");
  // The position is worked out before the tap, while the overlay still exists.
  h.Tap(Where("CloseButton"));
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_FALSE(client->IsShowingLeaderboard());
  EXPECT_EQ(gameClicks, 0);

  client->ShowLeaderboardUI();
  h.Step();
  ASSERT_NE(Overlay(), nullptr);
  h.PressKey(engine::Key::kBack);
  h.Step();
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_FALSE(client->IsShowingLeaderboard());
}

TEST_F(GamesClientTest, AllBoardsListShowsEachBestAndOpensABoard) {
  auto client = MakeClient();
  SignIn(*client);
  // Two scores on one board: the list must show the higher, 450, and a dash for boards without
  // any.
  client->ReportScore(300, "board-surv", nullptr);
  client->ReportScore(450, "board-surv", nullptr);
  client->ShowLeaderboardUI();
  h.Step();
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(Overlay()->content().board, "");
  EXPECT_EQ(LineText(1), "Time Mode | -");
  EXPECT_EQ(LineText(2), "Survival Mode | 450");
  EXPECT_EQ(LineText(3), "Kids Mode | -");

  h.Tap(Where("Line2"));
  h.Step();
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(Overlay()->content().board, "board-surv");
  EXPECT_EQ(LineText(1), "1.  ana | 450");
  // Counts roots by name, since Find() returns a single object and would hide a second overlay
  // left behind.
  std::size_t overlays = 0;
  for (std::size_t i = 0; i < h.scene().rootCount(); ++i)
    overlays += h.scene().root(i)->name() == LeaderboardOverlay::kObjectName;
  EXPECT_EQ(overlays, 1u) << "the list made way for the board";
}

TEST_F(GamesClientTest, AClientWithoutStorageStillSignsInAndShowsItsScreens) {
  // A plain file where the database's folder should be: nothing can be created there.
  const std::filesystem::path blocker = h.dataFolder() / "blocker";
  std::ofstream(blocker) << "not a folder";
  auto client = std::make_unique<GamesClient>(
      GamesClientOptions{.playerName = "ana",
                         .databaseFile = blocker / "scores.sqlite3",
                         .leaderboards = {{"board-time", "Time Mode"}}});
  client->Activate();
  EXPECT_FALSE(client->scores().available());
  SignIn(*client);
  // Starts as true, so that false at the end proves the callback ran and reported the failure.
  bool result = true;
  client->ReportScore(10, "board-time", [&](bool ok) { result = ok; });
  client->ShowLeaderboardUI("board-time");
  h.Step();
  EXPECT_FALSE(result);
  EXPECT_NE(Overlay(), nullptr);
  // Posting a score and opening a board without storage must not add warnings to the one already
  // logged.
  EXPECT_EQ(h.LinesAtLeast(engine::LogLevel::kWarning).size(), 1u);
}

}  // namespace

namespace {

// With a family the boards show each member's best with their picture, the current one
// highlighted, and the list of boards who leads each; a new client on the same file (the next
// start) shows the same; a member's removed scores are gone.
TEST_F(GamesClientTest, TheFamilyBoardsShowEveryMembersBestAndWhoLeads) {
  std::vector<engine::SpriteRef> pictures;
  for (const char* name : {"fox", "frog", "owl"})
    pictures.push_back(std::make_shared<engine::Sprite>(engine::Sprite{name, {66, 66}, nullptr}));
  // The first member has different row and shown names: the board must print Fox, not ana. The
  // pictures are later compared as pointers, so a line has to carry the very sprite given here.
  const std::vector<games::FamilyMember> family = {
      {.id = 1, .rowName = "ana", .shownName = "Fox", .picture = pictures[0]},
      {.id = 2, .rowName = "Frog", .shownName = "Frog", .picture = pictures[1], .current = true},
      {.id = 3, .rowName = "Owl", .shownName = "Owl", .picture = pictures[2]}};
  {
    // The inner scope destroys this client before the loop below opens the same file again.
    auto client = MakeClient();
    client->SetFamily(family);
    SignIn(*client);
    client->ReportScore(40, "board-time", nullptr, 1);
    client->ReportScore(75, "board-time", nullptr, 2);
    client->ReportScore(60, "board-time", nullptr, 3);
    client->ReportScore(30, "board-time", nullptr, 2);  // not Frog's best
    client->ReportScore(9, "board-kids", nullptr, 3);
    client->scores().WaitForWrites();
    h.Step();
    const auto submits = h.EventsNamed("leaderboard_submit");
    // The 30 that does not beat Frog's 75 still counts as a submit, which makes five events for
    // five reports.
    ASSERT_EQ(submits.size(), 5u);
    EXPECT_EQ(submits[1].Field("player"), "2");
  }
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "after a restart");
    auto client = MakeClient();
    client->SetFamily(family);
    SignIn(*client);
    client->ShowLeaderboardUI("board-time");
    h.Step();
    ASSERT_NE(Overlay(), nullptr);
    // A reference into the current overlay's content; use it before the next ShowLeaderboardUI,
    // which puts another screen in its place.
    const auto& lines = Overlay()->content().lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(LineText(1), "Frog | 75");
    EXPECT_EQ(LineText(2), "Owl | 60");
    EXPECT_EQ(LineText(3), "Fox | 40");
    EXPECT_TRUE(lines[0].marked) << "the current player's line";
    EXPECT_EQ(lines[0].picture, pictures[1]);
    EXPECT_FALSE(lines[1].marked || lines[2].marked);
    client->ShowLeaderboardUI();
    h.Step();
    EXPECT_EQ(LineText(1), "Time Mode | 75");
    EXPECT_EQ(LineText(2), "Survival Mode | -");
    EXPECT_EQ(LineText(3), "Kids Mode | 9");
    const auto& boards = Overlay()->content().lines;
    EXPECT_EQ(boards[0].picture, pictures[1]) << "Frog leads the timed board";
    EXPECT_EQ(boards[1].picture, nullptr) << "nobody leads an empty board";
    EXPECT_EQ(boards[2].picture, pictures[2]);
    client->CloseLeaderboardUI();
  }
  auto client = MakeClient();
  // This client has no family set and is not signed in: scores are removed by row name alone. The
  // removal goes through the writer too, hence the wait before reading.
  client->RemoveScoresOf("Frog");
  client->scores().WaitForWrites();
  EXPECT_FALSE(client->scores().Best("board-time", "Frog"));
  EXPECT_EQ(client->scores().Best("board-time", "Owl"), 60);
}

}  // namespace
