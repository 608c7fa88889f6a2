// The result screen: objects, layout, art names and scene values.
#include "game/scene/result_panel.h"

#include "game/menus/game_over_panel.h"
#include "game/scene/layout.h"
#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/raw_image.h"
#include "platform/engine/text_label.h"

namespace {

using engine::GameObject;
using layout::ButtonOn;
using layout::Centred;
using layout::kInk;
using layout::Label;
using layout::Picture;
using layout::Stretched;

// A button of its art, or of a word when the art is missing.
template <class Handler>
engine::Button& ArtButton(GameObject& button, const SceneAssets& assets, const char* sprite,
                          const char* word, int font, Handler handler) {
  const engine::SpriteRef art = assets.Loose(sprite);
  Picture(button, art, false);
  if (!art)
    Label(Stretched(button, "Text"), font, kInk).text = word;
  return ButtonOn(button, handler);
}

}  // namespace

GameObject& BuildGameOverPanel(GameObject& canvas, const SceneAssets& assets) {
  GameObject& panel = Stretched(canvas, "GameOverPanel");
  auto& result = panel.AddComponent<GameOverPanel>();
  layout::Backdrop(panel, assets.Loose("menu-background"));
  Picture(Centred(panel, "Frame", {0, 0}, {960, 1560}), assets.Loose("result-frame"), false);

  // Two short lines ("TIME", "MODE") inside the ribbon at the top of the card.
  result.modes = engine::MakeRef(Label(Centred(panel, "Mode", {0, 655}, {900, 170}), 46, kInk));
  result.score = engine::MakeRef(Label(Centred(panel, "Score", {0, 500}, {900, 130}), 110, kInk));
  result.bestScore = engine::MakeRef(Label(Centred(panel, "Best", {0, 390}, {900, 90}), 60, kInk));
  // The play field was captured between the top bar and the bottom quarter: 1080 x 1056.
  GameObject& picture = Centred(panel, "Picture", {0, -110}, {700, 684});
  result.GamePlayTexture = engine::MakeRef(picture.AddComponent<engine::RawImage>());

  GameObject& again = Centred(panel, "ButtonPlayAgain", {-250, -600}, {380, 170});
  ArtButton(again, assets, "btn-play-again", "AGAIN", 64,
            [&result] { result.OnClick_PlayAgainButton(); });
  GameObject& menu = Centred(panel, "ButtonMainMenu", {250, -600}, {380, 170});
  ArtButton(menu, assets, "btn-main-menu", "MENU", 64,
            [&result] { result.OnClick_MainMenuButton(); });
  GameObject& share = Centred(panel, "ButtonShare", {-250, -800}, {380, 150});
  result.ButtonShare = engine::MakeRef(ArtButton(share, assets, "btn-share", "SHARE", 56,
                                                 [&result] { result.OnClick_ShareButton(); }));
  GameObject& board = Centred(panel, "ButtonLeaderBoard", {250, -800}, {380, 150});
  result.ButtonLeaderBoard =
      engine::MakeRef(ArtButton(board, assets, "btn-leaderboard", "SCORES", 56,
                                [&result] { result.OnClick_ShowLeaderBoard(); }));
  return panel;
}
