// The result screen: it holds the two result slots the game screens fill when a game ends
// (the result record and the picture of the play field), counts the game, shows the score,
// the best score or "NEW RECORD", the mode and the picture, posts the score, and offers
// another game, the main menu, sharing a screenshot and the mode's leaderboard.
#pragma once

#include <string>

#include "game/shell/base_panel.h"
#include "game/shell/game_over_summary.h"
#include "platform/engine/core/routine.h"
#include "platform/engine/media/raw_image.h"
#include "platform/engine/media/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

class GameOverPanel : public Korvel::BasePanel {
 public:
  static inline GameOverSummary currentGameOverSummary{GameOverType::TIME, 0.0f};
  // The picture of the play field. Owned here: the panel shows it and lets it go when it
  // closes, after which the slot is empty until the next game fills it.
  static inline engine::TextureRef gameplaySS;

  static constexpr const char* kScreenShotFileName = "ScreenShot.png";

  engine::Ref<engine::TextLabel> score;
  engine::Ref<engine::TextLabel> bestScore;
  engine::Ref<engine::TextLabel> modes;
  // Who played: the current player's name and picture.
  engine::Ref<engine::TextLabel> playerName;
  engine::Ref<engine::Image> playerPicture;
  engine::Ref<engine::RawImage> GamePlayTexture;
  // The room for the picture; it is shown as large as fits at the capture's own shape.
  engine::Vec2 pictureBox{520, 500};
  engine::Ref<engine::Button> ButtonShare;
  engine::Ref<engine::Button> ButtonLeaderBoard;
  // Ends the share text; the scene sets it from the settings.
  std::string shareLink = "https://quibzy.example/play";

  void OnCreated() override { panelId = Korvel::PanelId::GameOverPanel; }
  void OnActivated() override;
  void OnCompleteTransition() override { ShowAd(); }
  void OnDeactivated() override;
  void OnFrame() override;

  void OnClick_PlayAgainButton();
  void OnClick_MainMenuButton();
  void OnClick_ShareButton();
  void OnClick_ShowLeaderBoard();
  void ShowAd();

  // The score as the labels and the share text write it: the shortest plain decimal.
  static std::string ScoreText(float score);
  // "I scored <score> in <MODE> Mode #Quibzy! Can you beat my score? <link>".
  std::string ShareText() const;

 private:
  void Initialize();
  static int GetBestScore(GameOverType type);
  void SubmitScore();
  engine::Routine TakeScreenShot();
  void ShowLeaderBoardButton(bool shown);
  // Whether this screen alone is showing and staying: no close pending, no other screen open.
  bool OnlyScreenShowing() const;
};
