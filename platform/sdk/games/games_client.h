// Our local games-service client: activation, the local player's sign-in, score posting into
// the player's leaderboard database and the leaderboard screens.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/object_ref.h"
#include "platform/sdk/games/leaderboard_overlay.h"
#include "platform/sdk/games/local_player.h"
#include "platform/sdk/games/score_store.h"

namespace games {

struct Leaderboard {
  std::string id;
  std::string title;
};

// One of the players sharing this computer. With a family set, the leaderboard screens show
// the family: each member's best on a board, and who leads each board.
struct FamilyMember {
  int id = 0;
  std::string rowName;    // the name the member's scores are stored under
  std::string shownName;  // the name the screens show
  engine::SpriteRef picture;
  bool current = false;  // the one playing now: their line is highlighted
};

struct GamesClientOptions {
  std::string playerName;              // empty: the login name from the environment
  std::filesystem::path databaseFile;  // empty: no storage
  std::vector<Leaderboard> leaderboards;
  bool failSignIn = false;  // every sign-in fails, to exercise the waiting paths
  // The time written with each score; empty: the engine's clock.
  std::function<double()> clock;
};

class GamesClient {
 public:
  explicit GamesClient(GamesClientOptions options);
  GamesClient(const GamesClient&) = delete;
  GamesClient& operator=(const GamesClient&) = delete;
  ~GamesClient();

  // Makes this client the game's social platform; posting and screens work only afterwards.
  void Activate() { activated_ = true; }
  bool activated() const { return activated_; }

  LocalPlayer& localUser() { return player_; }
  const LocalPlayer& localUser() const { return player_; }

  // Stores the score for the signed-in player without waiting for the disk; `callback` gets the
  // success flag at the start of the first frame after the row is written, and the
  // "leaderboard_submit" event carries it then as "ok". Unknown boards and a player who is not
  // signed in fail (on the next frame). The score is the family member's with id `player`
  // (the event carries it as "player"); without such a member it is the local user's.
  void ReportScore(long long score, std::string_view board, std::function<void(bool)> callback,
                   int player = 1);

  // The players of this computer for the screens and for the names scores are stored under.
  void SetFamily(std::vector<FamilyMember> family) { family_ = std::move(family); }
  const std::vector<FamilyMember>& family() const { return family_; }
  // Removes every score stored under `row_name`, behind the scores posted before.
  void RemoveScoresOf(std::string_view row_name);

  // Waits for the scores still being written and reports them now (at shutdown, so the last
  // score's outcome is not lost with the frame loop).
  void FinishWrites();

  // Opens the screen of one board (its top ten, the player's best marked) or of all boards
  // (each with the player's best); an open screen is replaced.
  void ShowLeaderboardUI(std::string_view board);
  void ShowLeaderboardUI();
  // The game's art for the leaderboard screens shown from now on.
  void SetOverlayStyle(OverlayStyle style) { style_ = std::move(style); }
  bool IsShowingLeaderboard() const { return static_cast<bool>(overlay_); }
  void CloseLeaderboardUI();

  const ScoreStore& scores() const { return store_; }
  const std::vector<Leaderboard>& leaderboards() const { return options_.leaderboards; }

 private:
  const Leaderboard* FindBoard(std::string_view id) const;
  void Complete(std::function<void(bool)> callback, bool ok);
  // The written scores are looked for once a frame and reported on the main thread: the frame
  // never waits on the disk, and the writer thread touches nothing but the outcome.
  void PollWrites();
  void ReportWrites();

  struct WriteOutcome {
    std::mutex mutex;
    std::optional<bool> ok;
    std::string failure;
  };
  struct PendingWrite {
    std::shared_ptr<WriteOutcome> outcome;
    std::string board;
    long long score = 0;
    int player = 1;
    std::function<void(bool)> callback;
  };
  void Show(OverlayContent content);
  OverlayContent BoardContent(const Leaderboard& board) const;
  OverlayContent AllBoardsContent() const;
  OverlayContent FamilyBoardContent(const Leaderboard& board) const;
  OverlayContent FamilyAllBoardsContent() const;
  const FamilyMember* Member(int id) const;

  GamesClientOptions options_;
  std::vector<FamilyMember> family_;
  LocalPlayer player_;
  ScoreStore store_;
  std::vector<PendingWrite> pending_;
  bool activated_ = false;
  engine::Ref<LeaderboardOverlay> overlay_;
  OverlayStyle style_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace games
