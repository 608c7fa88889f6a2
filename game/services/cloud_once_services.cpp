// Sign-in, score posting and leaderboard screens with the one waiting action.
#include "game/services/cloud_once_services.h"

#include <utility>

#include "game/presentation/sprite_manager.h"
#include "game/shell/words.h"
#include "platform/engine/core/engine.h"

namespace {

// Posts scores and opens leaderboards through a games client, signing the player in first when
// needed. A request made while signed out stores its data, puts one callback in onSignIn and calls
// Initialize; the sign-in answer runs that callback, which repeats the request. There is a single
// slot, so a newer request replaces the waiting one, and score and leaderboard requests share
// currentLeaderBoard. The client is either handed over through Configure or made on first use for
// the current data folder.
constexpr const char* kDatabaseFileName = "leaderboards.sqlite3";

}  // namespace

// Holds the shared object in a function-local static, which is built on first call and so doesn't
// depend on the initialization order of other statics.
std::unique_ptr<CloudOnceServices>& CloudOnceServices::instance() {
  static std::unique_ptr<CloudOnceServices> shared;
  return shared;
}

CloudOnceServices& CloudOnceServices::Instance() {
  std::unique_ptr<CloudOnceServices>& shared = instance();
  if (!shared)
    shared = Create();
  return *shared;
}

// make_unique needs a public constructor; the Key argument, which only this class can make, keeps
// others from using it.
std::unique_ptr<CloudOnceServices> CloudOnceServices::Create() {
  return std::make_unique<CloudOnceServices>(Key{});
}

// The board ids are static and change for the whole program. A null client leaves configured_
// false, so the next client() call makes one itself with these new ids.
void CloudOnceServices::Configure(std::unique_ptr<games::GamesClient> client, const GPGSIds& ids) {
  TimeLeaderBoard = ids.leaderboard_time_mode;
  SruvivalLeaderBoard = ids.leaderboard_survival_mode;
  KidLeaderBoard = ids.leaderboard_kids_mode;
  CloudOnceServices& self = Instance();
  self.client_ = std::move(client);
  self.configured_ = self.client_ != nullptr;
  self.client_folder_.clear();
  self.scoreToPost = 0;
  self.currentLeaderBoard.clear();
  self.onSignIn = nullptr;
}

games::GamesClientOptions CloudOnceServices::ClientOptions(
    const std::filesystem::path& data_folder) {
  games::GamesClientOptions options;
  // With no folder the options keep their own default for databaseFile.
  if (!data_folder.empty())
    options.databaseFile = data_folder / kDatabaseFileName;
  // The titles are translated where the overlay shows them.
  options.leaderboards = {{TimeLeaderBoard, N_("Time Mode")},
                          {SruvivalLeaderBoard, N_("Survival Mode")},
                          {KidLeaderBoard, N_("Kids Mode")}};
  return options;
}

// Time leaves the switch and shares the final return, which also covers a value outside the enum.
const std::string& CloudOnceServices::LeaderBoardFor(Korvel::GamePlayType mode) {
  switch (mode) {
    case Korvel::GamePlayType::Survival:
      return SruvivalLeaderBoard;
    case Korvel::GamePlayType::Kid:
      return KidLeaderBoard;
    case Korvel::GamePlayType::Time:
      break;
  }
  return TimeLeaderBoard;
}

// The leaderboard screens wear the game's card and close button once the art is loaded.
void CloudOnceServices::DressOverlay(games::GamesClient& games) {
  if (const SpriteManager* sprites = SpriteManager::Instance()) {
    games.SetOverlayStyle({.card = sprites->GetSprite("leaderboard-card", false),
                           .closeButton = sprites->GetSprite("btn-close", false),
                           .openArrow = sprites->GetSprite("arrow-right", false)});
  }
}

// Returns the configured client unchanged, or one that matches the current data folder. Don't keep
// the reference across another client() call: a changed folder destroys the old client and builds
// a new one.
games::GamesClient& CloudOnceServices::client() {
  if (!configured_) {
    // A client made on first use follows the engine's data folder, so a new run (or test)
    // with another folder never writes into the old one.
    std::filesystem::path folder;
    // Without a running engine the folder stays empty, and the client is made without a database
    // path.
    if (engine::Engine::HasCurrent())
      folder = engine::Engine::Current().store().path().parent_path();
    if (!client_ || folder != client_folder_) {
      // The old client is destroyed before the new one is constructed, so the two never exist side
      // by side.
      client_.reset();
      client_ = std::make_unique<games::GamesClient>(ClientOptions(folder));
      client_folder_ = folder;
    }
  }
  return *client_;
}

// Looks at client_ directly instead of calling client(), so a mere question never creates or
// replaces a client.
bool CloudOnceServices::IsLeaderBoardShowing() {
  return client_ && client_->IsShowingLeaderboard();
}

void CloudOnceServices::Initialize() {
  games::GamesClient& games = client();
  games.Activate();
  games.localUser().Authenticate([this](bool isSign) {
    if (onSignIn) {
      // The action may replace or clear itself while it runs.
      const OnSignIn action = onSignIn;
      action(isSign);
    }
  });
}

// Signed in, the score goes straight out. Signed out, a score of 120 is kept in scoreToPost with
// its player and board, and ReSubmitScore sends it through here again after sign-in.
void CloudOnceServices::SubmitToLeaderBoard(int score, std::string _leaderBoard, int player) {
  games::GamesClient& games = client();
  if (games.localUser().authenticated()) {
    games.ReportScore(
        static_cast<long long>(score), _leaderBoard,
        [this](bool isSuccess) { ScoreSubmited(isSuccess); }, player);
    return;
  }
  scoreToPost = score;
  playerToPost = player;
  currentLeaderBoard = std::move(_leaderBoard);
  // The values and the callback are in place before Initialize, so the answer finds them even if
  // it arrives during that call.
  SubscribeEvent([this](bool isSignedIn) { ReSubmitScore(isSignedIn); });
  Initialize();
}

void CloudOnceServices::ScoreSubmited(bool /*isSuccess*/) {}

void CloudOnceServices::ShowLeaderBoard(std::string leaderBoard) {
  currentLeaderBoard = std::move(leaderBoard);
  games::GamesClient& games = client();
  DressOverlay(games);
  if (games.localUser().authenticated()) {
    games.ShowLeaderboardUI(currentLeaderBoard);
    return;
  }
  SubscribeEvent([this](bool isSignedIn) { ReLoadLeaderBoard(isSignedIn); });
  Initialize();
}

// An empty currentLeaderBoard stands for the screen without a chosen board; ReLoadLeaderBoard uses
// that to pick the right overload after sign-in.
void CloudOnceServices::ShowLeaderBoard() {
  currentLeaderBoard.clear();
  games::GamesClient& games = client();
  DressOverlay(games);
  if (games.localUser().authenticated()) {
    games.ShowLeaderboardUI();
    return;
  }
  SubscribeEvent([this](bool isSignedIn) { ReLoadLeaderBoard(isSignedIn); });
  Initialize();
}

void CloudOnceServices::SubscribeEvent(OnSignIn CallBack) {
  UnSubscribeEvent();
  onSignIn = std::move(CallBack);
}

void CloudOnceServices::UnSubscribeEvent() {
  onSignIn = nullptr;
}

void CloudOnceServices::ReLoadLeaderBoard(bool isSignedIn) {
  // Cleared first, because the show call below may subscribe a new action, which a later clear
  // would wipe out. A refused sign-in therefore drops the action as well.
  UnSubscribeEvent();
  if (!isSignedIn)
    return;
  if (currentLeaderBoard.empty())
    ShowLeaderBoard();
  else
    ShowLeaderBoard(currentLeaderBoard);
  currentLeaderBoard.clear();
}

void CloudOnceServices::ReSubmitScore(bool isSignedIn) {
  UnSubscribeEvent();
  if (!isSignedIn)
    return;
  // Zero means that no score is waiting, so a score of 0 isn't sent from here.
  if (scoreToPost != 0 && !currentLeaderBoard.empty())
    SubmitToLeaderBoard(scoreToPost, currentLeaderBoard, playerToPost);
  scoreToPost = 0;
  currentLeaderBoard.clear();
}
