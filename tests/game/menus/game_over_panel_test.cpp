// The result screen on a small scene: the real panel from its builder, the game manager, an
// audio manager with silent clips, and plain panels for the screens it opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "game/menus/game_over_panel.h"
#include "game/presentation/audio_manager.h"
#include "game/scene/player_panels.h"
#include "game/scene/result_panel.h"
#include "game/services/advertising_manager.h"
#include "game/shell/game_manager.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/sdl/png_encoder.h"
#include "platform/testing/harness.h"
#include "tests/game/gate_answer.h"

namespace {

using Korvel::PanelId;

// Opens the real result screen again and again with chosen scores and checks its labels, adverts,
// sharing and ways out. The summary and the picture reach the panel through static members of
// GameOverPanel, so they are set before the panel opens. Finish does this and waits out the
// fade-in; Leave closes the screen and puts the home panel back, which the next Finish expects to
// find open. Outcomes are read from the harness's event log as well as from the panel.
class GameOverPanelTest : public ::testing::Test {
 protected:
  GameOverPanelTest() {
    // Sharing writes the screen as a PNG file, so the engine needs a real encoder here.
    h.engine().SetImageEncoder(std::make_unique<sdl::PngEncoder>());
    auto& audio = h.CreateObject("AudioManager").AddComponent<AudioManager>();
    for (const char* name : {"button", "scoreboard"}) {
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = name;
      clip->samples.resize(44100);
      audio.sounds.push_back({name, clip, {}});
    }
    manager = &h.CreateObject("GameManager").AddComponent<GameManager>();
    engine::GameObject& canvas = h.CreateCanvas();
    canvas.AddComponent<Korvel::PanelController>().canvas = canvas.ref();
    result = BuildGameOverPanel(canvas, assets).GetComponent<GameOverPanel>();
    // Switched off before the scene starts, so that OpenPanel brings it up with the summary
    // already in place.
    result->gameObject().SetActive(false);
    // Plain panels are enough for the screens that are opened from here; the home panel starts
    // active because each game is entered from it.
    for (PanelId id : {PanelId::HomePanel, PanelId::TimeModePanel, PanelId::SelectionPanel}) {
      engine::GameObject& stub = canvas.AddChild("Stub");
      stub.AddComponent<Korvel::BasePanel>().panelId = id;
      stub.SetActive(id == PanelId::HomePanel);
    }
    BuildGrownUpGate(canvas, assets);
    h.Start();
    h.Step();
  }
  // A game of `type` ends with `score` and the result screen opens over the home panel.
  void Finish(GameOverType type, float score) {
    GameOverPanel::currentGameOverSummary = {type, score};
    GameOverPanel::gameplaySS =
        std::make_shared<engine::Texture>(4, 4, engine::PixelFormat::kRgb24);
    // The home panel is closed first, leaving the result screen uncovered; a covered one would not
    // get its advert.
    Controller().ClosePanel(PanelId::HomePanel);
    Controller().OpenPanel(PanelId::GameOverPanel);
    h.StepSeconds(0.5);  // past the fade-in
  }
  void Leave() {
    Controller().ClosePanel(PanelId::GameOverPanel);
    Controller().OpenPanel(PanelId::HomePanel);
    h.Step();
  }
  // Skipped adverts are logged under the same event name, so the state field decides what counts.
  int Interstitials() const {
    int n = 0;
    for (const auto& e : h.EventsNamed("interstitial"))
      n += e.Field("state") == "requested";
    return n;
  }
  engine::GameObject& LeaderBoardButton() { return result->ButtonLeaderBoard->gameObject(); }
  std::filesystem::path ScreenShotPath() {
    return h.engine().application().temporaryCachePath() / GameOverPanel::kScreenShotFileName;
  }
  Korvel::PanelController& Controller() { return *Korvel::PanelController::Instance(); }

  engine::testing::Harness h;
  SceneAssets assets;
  GameManager* manager = nullptr;
  GameOverPanel* result = nullptr;
};

TEST_F(GameOverPanelTest, LabelsShowScoreBestOrNewRecord) {
  struct Case {
    GameOverType type;
    float score;
    int stored;
    const char* score_text;
    const char* best_text;
    const char* mode_text;
  };
  // A score equal to the stored best reads as a record, 120 against 120, but 0 against 0 stays
  // "BEST (0)". A lower score shows the best, 55 against 340 giving "BEST (340)". A mode outside
  // the three has no stored best and shows 0.
  const Case cases[] = {
      {GameOverType::TIME, 0, 0, "SCORE 0", "BEST (0)", "TIME MODE"},
      {GameOverType::TIME, 120, 120, "SCORE 120", "NEW RECORD", "TIME MODE"},
      // A best equal to the score counts as a record, even when set by an earlier game.
      {GameOverType::SURVIVAL, 340, 340, "SCORE 340", "NEW RECORD", "SURVIVAL MODE"},
      {GameOverType::KIDS, 55, 340, "SCORE 55", "BEST (340)", "KIDS MODE"},
      {static_cast<GameOverType>(7), 30, 0, "SCORE 30", "BEST (0)", "Unknown MODE"},
  };
  // Indexed by the numeric value of the mode, so the order has to follow the enum.
  const char* keys[] = {"TimeModeHighScore", "SurvivalModeHighScore", "KidModeHighScore"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score_text + std::string(" ") + c.best_text);
    // Clears the bests of earlier rows, so a row sees no value but its own.
    for (const char* key : keys)
      h.engine().store().SetInt(key, 0);
    if (static_cast<int>(c.type) < 3)
      h.engine().store().SetInt(keys[static_cast<int>(c.type)], c.stored);
    h.ClearEvents();
    Finish(c.type, c.score);
    EXPECT_EQ(result->score->text, c.score_text);
    EXPECT_EQ(result->bestScore->text, c.best_text);
    EXPECT_EQ(result->modes->text, c.mode_text);
    ASSERT_EQ(h.EventsNamed("result").size(), 1u);
    EXPECT_EQ(h.EventsNamed("result")[0].Field("best_text"), c.best_text);
    Leave();
  }
}

TEST_F(GameOverPanelTest, CountsGamesAndAsksForInterstitialsOnMultiplesOfTheSetting) {
  EXPECT_EQ(manager->GamePlayCount(), 0);
  manager->AdShowAfterGamePlayCount = 3;
  std::vector<int> after;
  for (int game = 1; game <= 9; ++game) {
    // Taken anew for each game, so a rise is put down to the game just finished.
    const int before = Interstitials();
    // Changing modes between games does not restart the count.
    Finish(game % 2 ? GameOverType::TIME : GameOverType::KIDS, 10);
    EXPECT_EQ(manager->GamePlayCount(), game);
    if (Interstitials() > before)
      after.push_back(game);
    Leave();
  }
  // With a setting of 3, games 3, 6 and 9 are the multiples among the nine.
  EXPECT_EQ(after, (std::vector<int>{3, 6, 9}));

  // Zero and negative settings turn adverts off. Zero also needs its own handling because it
  // cannot be a divisor.
  for (int setting : {0, -2}) {
    manager->AdShowAfterGamePlayCount = setting;
    const int before = Interstitials();
    for (int game = 0; game < 4; ++game) {
      Finish(GameOverType::TIME, 10);
      Leave();
    }
    EXPECT_EQ(Interstitials(), before) << "setting " << setting;
  }
}

// An interstitial due after this game is shown over the result screen only: leaving it during
// its fade-in, or another screen opening over it, skips that ad instead of laying it over the
// next game; the spacing of the ones after is unchanged.
TEST_F(GameOverPanelTest, NoInterstitialOnceTheResultScreenIsLeavingOrCovered) {
  // With 1, an advert is due after each game, so a missing one is the work of the action under
  // test.
  manager->AdShowAfterGamePlayCount = 1;
  const std::pair<const char*, std::function<void()>> during_fade_in[] = {
      {"again", [&] { result->OnClick_PlayAgainButton(); }},
      {"menu", [&] { result->OnClick_MainMenuButton(); }},
      {"back", [&] { h.PressKey(engine::Key::kBack); }},
      {"another screen", [&] { Controller().OpenPanel(PanelId::SelectionPanel); }},
  };
  for (const auto& [what, act] : during_fade_in) {
    SCOPED_TRACE(what);
    const int before = Interstitials();
    GameOverPanel::currentGameOverSummary = {GameOverType::TIME, 10};
    Controller().ClosePanel(PanelId::HomePanel);
    Controller().OpenPanel(PanelId::GameOverPanel);
    // A third of the way through the fade-in, before the advert is asked for.
    h.StepSeconds(0.1);  // the fade-in lasts 0.3 s
    act();
    h.StepSeconds(1);
    EXPECT_EQ(Interstitials(), before);
    EXPECT_FALSE(AdvertisingManager::Instance()->IsInterestitialShowing());
    ASSERT_FALSE(h.EventsNamed("interstitial").empty());
    // The last event proves that the advert came up and was dropped, not that it was simply not
    // due.
    EXPECT_EQ(h.EventsNamed("interstitial").back().Field("state"), "skipped");
    // The four actions end on different screens, so the possible ones are closed before the next
    // round.
    for (PanelId id : {PanelId::GameOverPanel, PanelId::TimeModePanel, PanelId::SelectionPanel})
      Controller().ClosePanel(id);
    Controller().OpenPanel(PanelId::HomePanel);
    h.Step();
  }
  // The counter-check: the same setting with nobody leaving must add exactly one request.
  const int before = Interstitials();
  Finish(GameOverType::TIME, 10);
  EXPECT_EQ(Interstitials(), before + 1) << "a result screen left alone still gets its ad";
}

TEST_F(GameOverPanelTest, PlayAgainOpensTheModeOrTheSelectionPage) {
  const std::pair<GameOverType, PanelId> cases[] = {
      {GameOverType::TIME, PanelId::TimeModePanel},
      {GameOverType::SURVIVAL, PanelId::SelectionPanel},
      {GameOverType::KIDS, PanelId::SelectionPanel},
  };
  for (const auto& [type, next] : cases) {
    Finish(type, 10);
    EXPECT_TRUE(AudioManager::Instance()->IsPlaying("scoreboard"));
    result->OnClick_PlayAgainButton();
    // Checked before any time is stepped: the sound stops with the press, not at the end of the
    // fade.
    EXPECT_FALSE(AudioManager::Instance()->IsPlaying("scoreboard"));
    h.StepSeconds(1);
    EXPECT_TRUE(Controller().IsPanelOpen(next)) << static_cast<int>(type);
    EXPECT_FALSE(Controller().IsPanelOpen(PanelId::GameOverPanel));
    Controller().ClosePanel(next);
    Controller().OpenPanel(PanelId::HomePanel);
    h.Step();
  }
  // Outside the three modes play again does nothing.
  Finish(static_cast<GameOverType>(7), 10);
  result->OnClick_PlayAgainButton();
  h.StepSeconds(1);
  EXPECT_TRUE(Controller().IsPanelOpen(PanelId::GameOverPanel));
}

TEST_F(GameOverPanelTest, BackKeyGoesHomeAndLetsThePictureGo) {
  Finish(GameOverType::SURVIVAL, 10);
  ASSERT_TRUE(GameOverPanel::gameplaySS);
  // The panel and the static member share one picture, so both have to let go for its memory to be
  // freed.
  EXPECT_EQ(result->GamePlayTexture->texture, GameOverPanel::gameplaySS);
  h.PressKey(engine::Key::kBack);
  h.Step();
  EXPECT_FALSE(AudioManager::Instance()->IsPlaying("scoreboard"));
  h.StepSeconds(1);
  EXPECT_TRUE(Controller().IsPanelOpen(PanelId::HomePanel));
  EXPECT_FALSE(GameOverPanel::gameplaySS);
  EXPECT_FALSE(result->GamePlayTexture->texture);
}

TEST_F(GameOverPanelTest, ACaptureThatCouldNotBeMadeShowsNothing) {
  GameOverPanel::currentGameOverSummary = {GameOverType::TIME, 5};
  // A picture of 0 x 0 is how a failed capture arrives here. It is not null, so the panel has to
  // look at the size and clear the static member as well.
  GameOverPanel::gameplaySS = std::make_shared<engine::Texture>(0, 0, engine::PixelFormat::kRgb24);
  Controller().OpenPanel(PanelId::GameOverPanel);
  h.Step();
  EXPECT_FALSE(GameOverPanel::gameplaySS);
  EXPECT_FALSE(result->GamePlayTexture->texture);
}

TEST_F(GameOverPanelTest, SharingTwiceOverwritesTheScreenShotAndShowsTheButtonAgain) {
  Finish(GameOverType::TIME, 120);
  for (int share = 0; share < 2; ++share) {
    if (share == 1) {
      // The write returns an error that is false on success. The old text put here must give way
      // to the second picture.
      ASSERT_FALSE(engine::WriteFileAtomically(ScreenShotPath(), "stale"));
    }
    h.ClearEvents();
    result->OnClick_ShareButton();
    PassGrownUpGate();
    // The button goes when the gate is passed and is back one frame later, once the picture is
    // taken.
    EXPECT_FALSE(LeaderBoardButton().activeSelf()) << "hidden for the picture";
    h.Step();
    EXPECT_TRUE(LeaderBoardButton().activeSelf());
    const auto shared = h.EventsNamed("share");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].Field("text"),
              "I scored 120 in TIME Mode #Quibzy! Can you beat my score? " + result->shareLink);
    EXPECT_EQ(shared[0].Field("file"), ScreenShotPath().string());
    const auto bytes = engine::ReadWholeFile(ScreenShotPath());
    ASSERT_TRUE(bytes);
    // The eight bytes that begin a PNG file. The length is given because a string built from the
    // literal alone would stop at a zero byte, as in the size check below.
    EXPECT_EQ(bytes->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The whole 1080 x 1920 screen (the header's width and height), compressed: the plain
    // black picture of a run that draws nothing is a few kilobytes.
    EXPECT_EQ(bytes->substr(16, 8), std::string("\0\0\x04\x38\0\0\x07\x80", 8));
    // Uncompressed, 1080 x 1920 pixels at three bytes each would be 6,220,800 bytes, so 64 KiB
    // cannot be met without compression.
    EXPECT_LT(bytes->size(), 64u * 1024u);
  }
  EXPECT_TRUE(h.LinesAtLeast(engine::LogLevel::kWarning).empty());
}

TEST_F(GameOverPanelTest, AnUnwritableCacheFolderSharesTheTextAlone) {
  // A plain file where the cache folder should be.
  ASSERT_FALSE(engine::WriteFileAtomically(h.engine().application().temporaryCachePath(), "x"));
  Finish(GameOverType::KIDS, 7);
  h.ClearEvents();
  result->OnClick_ShareButton();
  PassGrownUpGate();
  h.Step();
  // The button has to return even when the file could not be written.
  EXPECT_TRUE(LeaderBoardButton().activeSelf());
  const auto shared = h.EventsNamed("share");
  ASSERT_EQ(shared.size(), 1u);
  // The share still goes out, with an empty file field and exactly one warning in the log.
  EXPECT_TRUE(shared[0].Field("file").empty());
  EXPECT_NE(shared[0].Field("text").find("I scored 7 in KIDS Mode"), std::string::npos);
  const auto warnings = h.LinesAtLeast(engine::LogLevel::kWarning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("screenshot"), std::string::npos);
}

TEST_F(GameOverPanelTest, LeavingDuringAShareShowsTheLeaderBoardButtonAgain) {
  Finish(GameOverType::TIME, 1);
  result->OnClick_ShareButton();
  PassGrownUpGate();
  // Leaves in the one frame between hiding the button and taking the picture, so closing the panel
  // has to bring the button back.
  Leave();
  EXPECT_TRUE(LeaderBoardButton().activeSelf());
}

TEST(GameOverPanelScoreText, ShortestPlainDecimal) {
  EXPECT_EQ(GameOverPanel::ScoreText(120.0f), "120");
  EXPECT_EQ(GameOverPanel::ScoreText(0.0f), "0");
  EXPECT_EQ(GameOverPanel::ScoreText(2.5f), "2.5");
  // Large scores are written out without an exponent; 1e10 is exact as a float, so no stray digits
  // appear.
  EXPECT_EQ(GameOverPanel::ScoreText(1e10f), "10000000000");
}

}  // namespace
