// The result screen: objects, layout, art names and scene values.
#include "game/scene/result_panel.h"

#include <algorithm>

#include "game/menus/game_over_panel.h"
#include "game/scene/art_words.h"
#include "game/scene/layout.h"
#include "game/shell/words.h"
#include "platform/engine/media/raw_image.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

namespace {

using engine::GameObject;
using layout::ButtonOn;
using layout::Centred;
using layout::kInk;
using layout::Label;
using layout::Picture;
using layout::Stretched;

// A button of its art at `width` x `height` at most, keeping the art's own shape. Its word is
// drawn over the art where `style` says (scaled with the button), or alone when the art is
// missing.
template <class Handler>
engine::Button& ArtButton(GameObject& button, const SceneAssets& assets, const char* sprite,
                          const char* word, int font, engine::Vec2 box, Handler handler,
                          const layout::ArtWordStyle* style = nullptr) {
  const engine::SpriteRef art = assets.Loose(sprite);
  engine::Vec2 size = box;
  if (art && art->nativeSize.x > 0 && art->nativeSize.y > 0) {
    const float scale = std::min(box.x / art->nativeSize.x, box.y / art->nativeSize.y);
    size = art->nativeSize * scale;
  }
  button.transform().SetSizeDelta(size);
  Picture(button, art, false);
  if (style != nullptr) {
    layout::ArtWord(button, word, *style, size.x / style->art.x);
  } else if (!art) {
    layout::WordLabel(Stretched(button, "Text"), font, kInk, word);
  }
  return ButtonOn(button, handler);
}

}  // namespace

GameObject& BuildGameOverPanel(GameObject& canvas, const SceneAssets& assets) {
  GameObject& panel = Stretched(canvas, "GameOverPanel");
  auto& result = panel.AddComponent<GameOverPanel>();
  layout::Backdrop(panel, assets.Loose("menu-background"));
  // Everything below sits on the frame, in the frame art's own units (960 x 1500, centred).
  GameObject& frame = Centred(panel, "Frame", {0, 0}, kResultFrame);
  Picture(frame, assets.Loose("result-frame"), false);

  // The ribbon at the top of the frame holds the mode on one line.
  engine::TextLabel& mode = Label(Centred(frame, "Mode", {0, 627}, {480, 100}), 64, kInk);
  mode.overflow = engine::TextOverflow::kShrink;
  result.modes = engine::MakeRef(mode);
  // The score between the two big stars, made smaller when it is long.
  engine::TextLabel& score = Label(Centred(frame, "Score", kScoreCentre, kScoreSize), 110, kInk);
  score.overflow = engine::TextOverflow::kShrink;
  result.score = engine::MakeRef(score);
  engine::TextLabel& best = Label(Centred(frame, "Best", {0, 330}, {540, 80}), 60, kInk);
  best.overflow = engine::TextOverflow::kShrink;
  result.bestScore = engine::MakeRef(best);
  // Who played, under the best: their picture and name.
  GameObject& who = Centred(frame, "Player", {0, 255}, {540, 70});
  GameObject& face =
      layout::Place(who, "Picture", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {70, 70});
  auto& face_image = face.AddComponent<engine::Image>();
  face_image.raycastTarget = false;
  result.playerPicture = engine::MakeRef(face_image);
  engine::TextLabel& name =
      Label(layout::Place(who, "Name", {0, 0}, {1, 1}, {0.5f, 0.5f}, {45, 0}, {-90, 0}), 50, kInk);
  name.overflow = engine::TextOverflow::kEllipsis;
  result.playerName = engine::MakeRef(name);
  // The play field was captured between the top bar and the bottom quarter: 1080 x 1056.
  GameObject& picture = Centred(frame, "Picture", {0, -45}, result.pictureBox);
  result.GamePlayTexture = engine::MakeRef(picture.AddComponent<engine::RawImage>());

  GameObject& again = Centred(frame, "ButtonPlayAgain", {-110, -420}, {0, 0});
  const layout::ArtWordStyle again_word = art_words::Pill(466.7f);
  ArtButton(
      again, assets, "btn-play-again", N_("AGAIN"), 64, {400, 171},
      [&result] { result.OnClick_PlayAgainButton(); }, &again_word);
  GameObject& menu = Centred(frame, "ButtonMainMenu", {230, -420}, {0, 0});
  const layout::ArtWordStyle menu_word = art_words::Round(art_words::kBlueRim);
  ArtButton(
      menu, assets, "btn-main-menu", N_("MENU"), 64, {180, 180},
      [&result] { result.OnClick_MainMenuButton(); }, &menu_word);
  GameObject& share = Centred(frame, "ButtonShare", {-110, -600}, {0, 0});
  result.ButtonShare =
      engine::MakeRef(ArtButton(share, assets, "btn-share", N_("SHARE"), 44, {140, 140},
                                [&result] { result.OnClick_ShareButton(); }));
  GameObject& board = Centred(frame, "ButtonLeaderBoard", {110, -600}, {0, 0});
  result.ButtonLeaderBoard =
      engine::MakeRef(ArtButton(board, assets, "btn-leaderboard", N_("SCORES"), 44, {140, 140},
                                [&result] { result.OnClick_ShowLeaderBoard(); }));
  return panel;
}
