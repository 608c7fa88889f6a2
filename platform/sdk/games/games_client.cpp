// The local games-service client: posts scores into the player's database and opens the
// leaderboard screens from what it holds.
#include "platform/sdk/games/games_client.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace games {

namespace {

void Emit(std::string_view event, const std::vector<engine::EventField>& fields) {
  if (engine::Engine::HasCurrent())
    engine::Engine::Current().events().Emit(event, fields);
}

}  // namespace

GamesClient::GamesClient(GamesClientOptions options)
    : options_(std::move(options)),
      player_(options_.playerName, options_.failSignIn),
      store_(options_.databaseFile) {}

GamesClient::~GamesClient() {
  CloseLeaderboardUI();
}

const Leaderboard* GamesClient::FindBoard(std::string_view id) const {
  auto it = std::find_if(options_.leaderboards.begin(), options_.leaderboards.end(),
                         [&](const Leaderboard& b) { return b.id == id; });
  return it != options_.leaderboards.end() ? &*it : nullptr;
}

void GamesClient::ReportScore(long long score, std::string_view board,
                              std::function<void(bool)> callback) {
  const auto warn = [](const std::string& text) {
    if (engine::Engine::HasCurrent())
      engine::Engine::Current().log().Warning("games: " + text);
  };
  const bool known = options_.leaderboards.empty() || FindBoard(board) != nullptr;
  if (!activated_ || !player_.authenticated() || !known) {
    warn(!known ? "no leaderboard " + std::string(board) : "a score was posted without a sign-in");
    Complete(callback, false);
    return;
  }
  double time = 0.0;
  if (options_.clock)
    time = options_.clock();
  else if (engine::Engine::HasCurrent())
    time = engine::Engine::Current().time().time();
  if (!engine::Engine::HasCurrent()) {
    const bool ok = store_.Add(board, player_.userName(), score, time);
    if (callback)
      callback(ok);
    return;
  }
  auto outcome = std::make_shared<WriteOutcome>();
  store_.Post(board, player_.userName(), score, time,
              [outcome](bool ok, const std::string& failure) {
                std::lock_guard lock(outcome->mutex);
                outcome->ok = ok;
                outcome->failure = failure;
              });
  pending_.push_back({outcome, std::string(board), score, std::move(callback)});
  if (pending_.size() == 1)
    PollWrites();
}

void GamesClient::PollWrites() {
  std::weak_ptr<int> alive = alive_;
  engine::Engine::Current().mainThread().Post([this, alive] {
    if (alive.expired())
      return;
    ReportWrites();
    if (!pending_.empty())
      PollWrites();
  });
}

void GamesClient::FinishWrites() {
  store_.WaitForWrites();
  ReportWrites();
}

void GamesClient::ReportWrites() {
  // A callback may post again: it then adds to pending_, which is not being walked.
  std::vector<PendingWrite> walked;
  walked.swap(pending_);
  for (PendingWrite& write : walked) {
    std::optional<bool> ok;
    std::string failure;
    {
      std::lock_guard lock(write.outcome->mutex);
      ok = write.outcome->ok;
      failure = write.outcome->failure;
    }
    if (!ok) {
      pending_.push_back(std::move(write));
      continue;
    }
    if (!failure.empty() && engine::Engine::HasCurrent())
      engine::Engine::Current().log().Warning("games: cannot store a score: " + failure);
    Emit("leaderboard_submit", {{"board", write.board}, {"score", write.score}, {"ok", *ok}});
    if (write.callback)
      write.callback(*ok);
  }
}

void GamesClient::Complete(std::function<void(bool)> callback, bool ok) {
  if (!callback)
    return;
  if (!engine::Engine::HasCurrent()) {
    callback(ok);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  engine::Engine::Current().mainThread().Post([alive, ok, callback = std::move(callback)] {
    if (!alive.expired())
      callback(ok);
  });
}

OverlayContent GamesClient::BoardContent(const Leaderboard& board) const {
  OverlayContent content{.board = board.id, .title = engine::Translate(board.title)};
  const std::optional<long long> best = store_.Best(board.id, player_.userName());
  bool best_marked = false;
  int rank = 0;
  for (const ScoreEntry& entry : store_.Top(board.id)) {
    ++rank;
    const bool is_best =
        !best_marked && best && entry.player == player_.userName() && entry.score == *best;
    best_marked = best_marked || is_best;
    content.lines.push_back({.text = std::to_string(rank) + ".  " + entry.player,
                             .value = std::to_string(entry.score),
                             .marked = is_best});
  }
  if (content.lines.empty())
    content.lines.push_back({.text = engine::Translate("No scores yet")});
  content.footer = best ? engine::Fill(engine::Translate("Your best: %s"), {std::to_string(*best)})
                        : engine::Translate("Play a game to get on the board");
  return content;
}

OverlayContent GamesClient::AllBoardsContent() const {
  OverlayContent content{.title = engine::Translate("Leaderboards")};
  for (const Leaderboard& board : options_.leaderboards) {
    const std::optional<long long> best = store_.Best(board.id, player_.userName());
    content.lines.push_back({.text = engine::Translate(board.title),
                             .value = best ? std::to_string(*best) : std::string("-"),
                             .opensBoard = board.id});
  }
  content.footer = player_.userName();
  return content;
}

void GamesClient::Show(OverlayContent content) {
  CloseLeaderboardUI();
  Emit("leaderboard_shown", {{"board", content.board}});
  std::weak_ptr<int> alive = alive_;
  overlay_ = LeaderboardOverlay::Open(
      std::move(content),
      [this, alive](const std::string& id) {
        if (!alive.expired())
          ShowLeaderboardUI(id);
      },
      style_);
}

void GamesClient::ShowLeaderboardUI(std::string_view board) {
  if (!activated_)
    return;
  const Leaderboard* known = FindBoard(board);
  const Leaderboard unnamed{std::string(board), "Leaderboard"};
  Show(BoardContent(known != nullptr ? *known : unnamed));
}

void GamesClient::ShowLeaderboardUI() {
  if (!activated_)
    return;
  Show(AllBoardsContent());
}

void GamesClient::CloseLeaderboardUI() {
  if (LeaderboardOverlay* overlay = overlay_.get())
    overlay->Close();
  overlay_.Reset();
}

}  // namespace games
