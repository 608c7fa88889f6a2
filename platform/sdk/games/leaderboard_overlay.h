// The games service's leaderboard screen: an overlay above the whole game with a dim backdrop,
// a card with a title, a list of lines and a close button. The back key closes it too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/media/sprite.h"
#include "platform/engine/ui/pointer_handler.h"

namespace games {

struct OverlayLine {
  std::string text;           // left, cut with "…" where it would reach the value
  std::string value;          // right-aligned after the text (a score); may be empty
  bool marked = false;        // drawn on a highlight band (the player's best)
  std::string opensBoard;     // non-empty: tapping the line opens that board
  engine::SpriteRef picture;  // drawn at the left of the text (a player's picture); may be none
};

// The game's own look for the overlay: its card, close-button and arrow art. Without them the
// overlay draws plain shapes in the same colours.
struct OverlayStyle {
  engine::SpriteRef card;
  engine::SpriteRef closeButton;
  engine::SpriteRef openArrow;  // at the end of a line that opens a board
};

struct OverlayContent {
  std::string board;  // empty: the list of all boards
  std::string title;
  std::vector<OverlayLine> lines;
  std::string footer;
};

class LeaderboardOverlay : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr const char* kObjectName = "GamesLeaderboardOverlay";
  using OpenBoard = std::function<void(const std::string& board)>;

  // Builds the overlay as the scene's last root, so it draws above everything and its
  // backdrop takes every press. `open_board` runs when a line that names a board is tapped.
  static engine::Ref<LeaderboardOverlay> Open(OverlayContent content, OpenBoard open_board,
                                              OverlayStyle style = {});

  const OverlayContent& content() const { return content_; }
  // Removes the overlay; closing twice does nothing.
  void Close();

  void OnFrame() override;
  // The backdrop's presses end here, so nothing beneath the overlay sees them.
  void OnPointerPressed(const engine::PointerEvent&) override {}

 private:
  void Build(engine::GameObject& root);

  OverlayContent content_;
  OpenBoard open_board_;
  OverlayStyle style_;
};

}  // namespace games
