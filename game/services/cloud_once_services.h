// The game's link to the games service: sign-in, posting each mode's score to its board and
// opening the leaderboard screens, keeping one action waiting while the player signs in.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/services/gpgs_ids.h"
#include "game/shell/enums.h"
#include "platform/sdk/games/games_client.h"

class CloudOnceServices {
 public:
  using OnSignIn = std::function<void(bool isSigned)>;

  static inline std::string TimeLeaderBoard{GPGSIds::kDefaultTimeMode};
  static inline std::string SruvivalLeaderBoard{GPGSIds::kDefaultSurvivalMode};
  static inline std::string KidLeaderBoard{GPGSIds::kDefaultKidsMode};

  // Only Create makes one: the key type is private.
  struct Key {
   private:
    friend class CloudOnceServices;
    Key() = default;
  };
  explicit CloudOnceServices(Key) {}

  static CloudOnceServices& Instance();
  static std::unique_ptr<CloudOnceServices> Create();

  // Start-up: hands over the client and the board identifiers, and forgets any waiting action.
  // Without it the first use makes a client on the player's data folder (beside the store).
  static void Configure(std::unique_ptr<games::GamesClient> client, const GPGSIds& ids = {});
  // The client for the player's data folder with the three boards under their current ids.
  static games::GamesClientOptions ClientOptions(const std::filesystem::path& data_folder);
  static const std::string& LeaderBoardFor(Korvel::GamePlayType mode);

  void Initialize();
  // The score is the player's with that id (see games::GamesClient::ReportScore).
  void SubmitToLeaderBoard(int score, std::string _leaderBoard, int player = 1);
  void ScoreSubmited(bool isSuccess);
  void ShowLeaderBoard(std::string leaderBoard);
  void ShowLeaderBoard();

  games::GamesClient& client();
  // Whether the leaderboard screen is open, so the panel below can leave the back key to it.
  bool IsLeaderBoardShowing();

  int waitingScore() const { return scoreToPost; }
  const std::string& waitingLeaderBoard() const { return currentLeaderBoard; }
  bool hasWaitingAction() const { return static_cast<bool>(onSignIn); }

 private:
  static void DressOverlay(games::GamesClient& games);
  void SubscribeEvent(OnSignIn CallBack);
  void UnSubscribeEvent();
  void ReLoadLeaderBoard(bool isSignedIn);
  void ReSubmitScore(bool isSignedIn);

  static std::unique_ptr<CloudOnceServices>& instance();

  int scoreToPost = 0;
  int playerToPost = 1;
  std::string currentLeaderBoard;
  OnSignIn onSignIn;

  std::unique_ptr<games::GamesClient> client_;
  bool configured_ = false;
  std::filesystem::path client_folder_;  // the data folder a client made on first use belongs to
};
