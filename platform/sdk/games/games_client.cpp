// The local games-service client: posts scores into the player's database and opens the
// leaderboard screens from what it holds.
#include "platform/sdk/games/games_client.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/core/engine.h"

namespace games {

namespace {

// Stores scores and builds the leaderboard screens. With an engine running, ReportScore hands the
// row to the store, whose completion fills a mutex-guarded outcome; a main-thread job re-posts
// itself while pending_ has entries and reports finished writes by event and callback. Without an
// engine, the write and the callback happen inside the call. Each screen is an OverlayContent
// filled from store queries and passed to Show, and a non-empty family_ switches to the family
// views. Queued jobs and overlay choices check a weak copy of alive_, so they do nothing once the
// client is gone.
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

// The pointer leads into family_, so it must not be kept across SetFamily. Null means no such
// member, and ReportScore then falls back to the local user's name.
const FamilyMember* GamesClient::Member(int id) const {
  auto it = std::find_if(family_.begin(), family_.end(),
                         [id](const FamilyMember& m) { return m.id == id; });
  return it != family_.end() ? &*it : nullptr;
}

void GamesClient::RemoveScoresOf(std::string_view row_name) {
  // The completion keeps its own copy of the name, since the view's text may be gone by the time
  // it runs. A failure without a reason is not logged.
  store_.PostRemoval(row_name, [name = std::string(row_name)](bool ok, const std::string& why) {
    if (!ok && !why.empty() && engine::Engine::HasCurrent())
      engine::Engine::Current().log().Warning("games: cannot remove the scores of " + name + ": " +
                                              why);
  });
}

void GamesClient::ReportScore(long long score, std::string_view board,
                              std::function<void(bool)> callback, int player) {
  const auto warn = [](const std::string& text) {
    if (engine::Engine::HasCurrent())
      engine::Engine::Current().log().Warning("games: " + text);
  };
  // An empty board list accepts every id; otherwise the id must be listed.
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
  const FamilyMember* member = Member(player);
  const std::string& row_name = member != nullptr ? member->rowName : player_.userName();
  if (!engine::Engine::HasCurrent()) {
    // With no frame loop to report from, the row is written in place and no submit event is sent.
    const bool ok = store_.Add(board, row_name, score, time);
    if (callback)
      callback(ok);
    return;
  }
  // Shared by the completion and pending_, so the outcome stays valid whichever of the two lets go
  // first.
  auto outcome = std::make_shared<WriteOutcome>();
  store_.Post(board, row_name, score, time, [outcome](bool ok, const std::string& failure) {
    std::lock_guard lock(outcome->mutex);
    outcome->ok = ok;
    outcome->failure = failure;
  });
  pending_.push_back({outcome, std::string(board), score, player, std::move(callback)});
  // The first pending write starts the polling; later ones are picked up by the job that keeps
  // re-posting itself.
  if (pending_.size() == 1)
    PollWrites();
}

void GamesClient::PollWrites() {
  std::weak_ptr<int> alive = alive_;
  engine::Engine::Current().mainThread().Post([this, alive] {
    // Must come before any use of this, which dangles once the client is destroyed.
    if (alive.expired())
      return;
    ReportWrites();
    if (!pending_.empty())
      PollWrites();
  });
}

void GamesClient::FinishWrites() {
  // The wait comes first because ReportWrites puts a write that has no outcome yet back into
  // pending_.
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
      // The outcome is copied out so that the lock is released before the event and the callback
      // run.
      std::lock_guard lock(write.outcome->mutex);
      ok = write.outcome->ok;
      failure = write.outcome->failure;
    }
    if (!ok) {
      // An unfinished write waits for the next poll, behind any score that a callback earlier in
      // this walk has posted.
      pending_.push_back(std::move(write));
      continue;
    }
    if (!failure.empty() && engine::Engine::HasCurrent())
      engine::Engine::Current().log().Warning("games: cannot store a score: " + failure);
    Emit("leaderboard_submit", {{"board", write.board},
                                {"score", write.score},
                                {"ok", *ok},
                                {"player", static_cast<long long>(write.player)}});
    if (write.callback)
      write.callback(*ok);
  }
}

// With an engine the answer comes as a main-thread job, dropped if the client has gone by then;
// without one it comes inside the call.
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
  if (!family_.empty())
    return FamilyBoardContent(board);
  OverlayContent content{.board = board.id, .title = engine::Translate(board.title)};
  const std::optional<long long> best = store_.Best(board.id, player_.userName());
  bool best_marked = false;
  int rank = 0;
  for (const ScoreEntry& entry : store_.Top(board.id)) {
    ++rank;
    // Marks one row at most: if the player's best is 50 and the rows are 70, 50 and 50, the last
    // two both theirs, only the second line is marked.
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

// Each member's best on the board, highest first; members without a score last, in order.
OverlayContent GamesClient::FamilyBoardContent(const Leaderboard& board) const {
  OverlayContent content{.board = board.id, .title = engine::Translate(board.title)};
  std::vector<std::pair<const FamilyMember*, std::optional<long long>>> bests;
  for (const FamilyMember& member : family_)
    bests.emplace_back(&member, store_.Best(board.id, member.rowName));
  // A missing score counts as -1, so a best of 0 still comes before it, and the stable sort keeps
  // ties in family order: bests of 5, none, 9 and 5 are listed as 9, 5, 5, none.
  std::stable_sort(bests.begin(), bests.end(), [](const auto& a, const auto& b) {
    return a.second.value_or(-1) > b.second.value_or(-1);
  });
  for (const auto& [member, best] : bests) {
    content.lines.push_back({.text = member->shownName,
                             .value = best ? std::to_string(*best) : std::string("-"),
                             .marked = member->current,
                             .picture = member->picture});
  }
  content.footer = engine::Translate("Only on this computer");
  return content;
}

// Who leads each board: the member with the highest best (the first one on a tie), shown by
// their picture beside the board's name and their score.
OverlayContent GamesClient::FamilyAllBoardsContent() const {
  OverlayContent content{.title = engine::Translate("Family scores")};
  for (const Leaderboard& board : options_.leaderboards) {
    const FamilyMember* leader = nullptr;
    long long top = 0;
    for (const FamilyMember& member : family_) {
      const std::optional<long long> best = store_.Best(board.id, member.rowName);
      // The strict comparison keeps the earlier member on a tie: with bests of 40, 60 and 60 the
      // second one leads. The null test lets a first best of 0 lead although top also starts at 0.
      if (best && (leader == nullptr || *best > top)) {
        leader = &member;
        top = *best;
      }
    }
    content.lines.push_back({.text = engine::Translate(board.title),
                             .value = leader != nullptr ? std::to_string(top) : std::string("-"),
                             .opensBoard = board.id,
                             .picture = leader != nullptr ? leader->picture : engine::SpriteRef{}});
  }
  content.footer = engine::Translate("Tap a mode to see everyone");
  return content;
}

OverlayContent GamesClient::AllBoardsContent() const {
  if (!family_.empty())
    return FamilyAllBoardsContent();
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

// Closes the open screen before opening the next. Choosing a board comes back here through
// ShowLeaderboardUI, so the overlay that made the call is itself replaced.
void GamesClient::Show(OverlayContent content) {
  CloseLeaderboardUI();
  // Has to read the board before content is moved into the overlay. The all-boards screens leave
  // that field unset.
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
  // An id that is not listed still opens a screen, with a general title and the scores stored
  // under that id.
  const Leaderboard unnamed{std::string(board), "Leaderboard"};
  Show(BoardContent(known != nullptr ? *known : unnamed));
}

void GamesClient::ShowLeaderboardUI() {
  if (!activated_)
    return;
  Show(AllBoardsContent());
}

void GamesClient::CloseLeaderboardUI() {
  // With no overlay to close this step is skipped, so the call can be repeated, as Show and the
  // destructor do without checking first.
  if (LeaderboardOverlay* overlay = overlay_.get())
    overlay->Close();
  overlay_.Reset();
}

}  // namespace games
