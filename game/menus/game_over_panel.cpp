// The result screen.
#include "game/menus/game_over_panel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "game/gameplay/players.h"
#include "game/presentation/audio_manager.h"
#include "game/services/advertising_manager.h"
#include "game/services/back_key.h"
#include "game/services/cloud_once_services.h"
#include "game/shell/enum_names.h"
#include "game/shell/game_events.h"
#include "game/shell/game_manager.h"
#include "game/shell/grown_up_gate.h"
#include "game/shell/panel_controller.h"
#include "game/shell/words.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/number_text.h"
#include "platform/sdk/share/share_sheet.h"

namespace {

constexpr const char* kShareSubject = "Quibzy";

// The mode's board; none for a type that is no mode.
std::optional<std::string> BoardFor(GameOverType type) {
  switch (type) {
    case GameOverType::TIME:
      return CloudOnceServices::TimeLeaderBoard;
    case GameOverType::SURVIVAL:
      return CloudOnceServices::SruvivalLeaderBoard;
    case GameOverType::KIDS:
      return CloudOnceServices::KidLeaderBoard;
  }
  return std::nullopt;
}

void PlaySound(const char* name) {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayOneShot(name);
}

void StopSound(const char* name) {
  if (AudioManager* audio = AudioManager::Instance())
    audio->Stop(name);
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The mode's name on the ribbon; none for a type that is no mode.
const char* ModeWords(GameOverType type) {
  switch (type) {
    case GameOverType::TIME:
      return N_("TIME MODE");
    case GameOverType::SURVIVAL:
      return N_("SURVIVAL MODE");
    case GameOverType::KIDS:
      return N_("KIDS MODE");
  }
  return nullptr;
}

// Writes the capture as `path`, making the cache folder (for the owner only) when it is
// missing. Returns the reason on failure.
std::optional<std::string> WriteScreenShot(const engine::TextureRef& shot,
                                           const std::filesystem::path& path) {
  if (!shot)
    return "the screen could not be read";
  std::error_code ec;
  const std::filesystem::path folder = path.parent_path();
  if (std::filesystem::create_directories(folder, ec))
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
  if (ec)
    return "cannot make " + folder.string() + ": " + ec.message();
  return engine::WritePngFile(engine::Engine::Current().imageEncoder(), *shot, path);
}

}  // namespace

std::string GameOverPanel::ScoreText(float score) {
  return Upper(engine::ShortestFixedText(score));
}

std::string GameOverPanel::ShareText() const {
  // TRANSLATORS: the score, then the mode's name (TIME, SURVIVAL or KIDS), in this order.
  return Fill(Translate("I scored %s in %s Mode #Quibzy! Can you beat my score? "),
              {ScoreText(currentGameOverSummary.score),
               Translate(EnumName(currentGameOverSummary.type))}) +
         shareLink;
}

void GameOverPanel::OnActivated() {
  if (GameManager* manager = GameManager::Instance())
    manager->SetGamePlayCount(manager->GamePlayCount() + 1);
  TransitioanAnimation();
  Initialize();
}

void GameOverPanel::Initialize() {
  PlaySound("scoreboard");
  const GameOverSummary summary = currentGameOverSummary;
  const int best = GetBestScore(summary.type);
  // The event keeps the sources' words; the labels show them in the language in use, and again
  // in a new one when it changes.
  const std::string shown_score = ScoreText(summary.score);
  const std::string shown_best = std::to_string(best);
  const bool record = summary.score == static_cast<float>(best) && summary.score != 0.0f;
  const char* score_format = N_("SCORE %s");
  const char* best_format = N_("BEST (%s)");
  const char* record_words = N_("NEW RECORD");
  const std::string score_text = Fill(score_format, {shown_score});
  const std::string best_text = record ? record_words : Fill(best_format, {shown_best});
  const std::string mode_text = std::string(EnumName(summary.type)) + " MODE";
  const char* mode_words = ModeWords(summary.type);
  if (engine::TextLabel* label = score.get())
    SetWords(*label, [=] { return Fill(Translate(score_format), {shown_score}); });
  if (engine::TextLabel* label = bestScore.get()) {
    SetWords(*label, [=] {
      return record ? Translate(record_words) : Fill(Translate(best_format), {shown_best});
    });
  }
  if (engine::TextLabel* label = modes.get()) {
    SetWords(*label, [=] { return mode_words != nullptr ? Translate(mode_words) : mode_text; });
  }
  // A capture that could not be made (nothing was drawn) counts as none.
  if (gameplaySS && (gameplaySS->width() <= 0 || gameplaySS->height() <= 0))
    gameplaySS.reset();
  if (engine::RawImage* picture = GamePlayTexture.get()) {
    picture->texture = gameplaySS;
    engine::Vec2 size = pictureBox;
    if (gameplaySS) {
      const float w = static_cast<float>(gameplaySS->width());
      const float h = static_cast<float>(gameplaySS->height());
      const float scale = std::min(pictureBox.x / w, pictureBox.y / h);
      size = {w * scale, h * scale};
    }
    picture->transform().SetSizeDelta(size);
  }
  const Players* players = Players::Instance();
  const Player* player = players != nullptr ? &players->current() : nullptr;
  if (engine::TextLabel* label = playerName.get()) {
    SetWords(*label, [] {
      const Players* shown = Players::Instance();
      return shown != nullptr ? shown->NameOf(shown->current()) : std::string();
    });
  }
  if (engine::Image* image = playerPicture.get()) {
    image->sprite = player != nullptr ? players->PictureOf(*player) : engine::SpriteRef{};
    image->gameObject().SetActive(static_cast<bool>(image->sprite));
  }
  SubmitScore();
  GameEvent("result", {{"score_text", score_text},
                       {"best_text", best_text},
                       {"mode_text", mode_text},
                       {"player", static_cast<long long>(player != nullptr ? player->id : 1)}});
}

int GameOverPanel::GetBestScore(GameOverType type) {
  const char* key = nullptr;
  switch (type) {
    case GameOverType::TIME:
      key = "TimeModeHighScore";
      break;
    case GameOverType::SURVIVAL:
      key = "SurvivalModeHighScore";
      break;
    case GameOverType::KIDS:
      key = "KidModeHighScore";
      break;
  }
  return key != nullptr ? engine::Engine::Current().store().GetInt(Players::CurrentKey(key), 0) : 0;
}

void GameOverPanel::SubmitScore() {
  const std::optional<std::string> board = BoardFor(currentGameOverSummary.type);
  if (!board)
    return;
  int player = Players::kFirst;
  if (const Players* players = Players::Instance()) {
    players->ShareWithLeaderboards();
    player = players->current().id;
  }
  CloudOnceServices::Instance().SubmitToLeaderBoard(static_cast<int>(currentGameOverSummary.score),
                                                    *board, player);
}

bool GameOverPanel::OnlyScreenShowing() const {
  if (ClosePending() || !gameObject().activeInHierarchy() ||
      CloudOnceServices::Instance().IsLeaderBoardShowing())
    return false;
  const Korvel::PanelController* controller = Korvel::PanelController::Instance();
  if (controller == nullptr)
    return true;
  for (const auto& panel : controller->basePanels) {
    if (panel && panel.get() != this && panel->gameObject().activeInHierarchy())
      return false;
  }
  return true;
}

void GameOverPanel::ShowAd() {
  const GameManager* manager = GameManager::Instance();
  if (manager == nullptr || manager->AdShowAfterGamePlayCount <= 0 ||
      manager->GamePlayCount() % manager->AdShowAfterGamePlayCount != 0) {
    return;
  }
  // The ad belongs over the result screen: once the player is leaving it (AGAIN, MENU or back
  // pressed during the fade-in) or another screen is open, that ad is skipped; the next one
  // keeps its place in the spacing.
  if (!OnlyScreenShowing()) {
    GameEvent("interstitial", {{"state", std::string("skipped")}});
    return;
  }
  AdvertisingManager::Instance()->ShowInterestitial();
}

void GameOverPanel::OnDeactivated() {
  // The picture goes with the panel; the raw image lets go first so nothing shows it after.
  if (engine::RawImage* picture = GamePlayTexture.get())
    picture->texture.reset();
  gameplaySS.reset();
  // A share cut short by leaving must not leave the leaderboard button hidden.
  ShowLeaderBoardButton(true);
}

void GameOverPanel::OnFrame() {
  if (BackKeyReachesPanels())
    OnClick_MainMenuButton();
}

void GameOverPanel::OnClick_MainMenuButton() {
  PlaySound("button");
  StopSound("scoreboard");
  ClosePanelWithTransition(Korvel::PanelId::HomePanel);
}

void GameOverPanel::OnClick_PlayAgainButton() {
  PlaySound("button");
  StopSound("scoreboard");
  switch (currentGameOverSummary.type) {
    case GameOverType::TIME:
      ClosePanelWithTransition(Korvel::PanelId::TimeModePanel);
      break;
    case GameOverType::SURVIVAL:
    case GameOverType::KIDS:
      // The selection page is for the game type still set in GlobalVariable.
      ClosePanelWithTransition(Korvel::PanelId::SelectionPanel);
      break;
  }
}

// Sharing leaves the game, so a grown-up opens the way.
void GameOverPanel::OnClick_ShareButton() {
  PlaySound("button");
  GrownUpGate::Ask("share", [this] {
    StopSound("scoreboard");
    StopRoutine("TakeScreenShot");
    StartRoutine("TakeScreenShot", TakeScreenShot());
  });
}

void GameOverPanel::OnClick_ShowLeaderBoard() {
  PlaySound("button");
  if (const Players* players = Players::Instance())
    players->ShareWithLeaderboards();
  if (const std::optional<std::string> board = BoardFor(currentGameOverSummary.type))
    CloudOnceServices::Instance().ShowLeaderBoard(*board);
}

void GameOverPanel::ShowLeaderBoardButton(bool shown) {
  if (engine::Button* button = ButtonLeaderBoard.get())
    button->gameObject().SetActive(shown);
}

engine::Routine GameOverPanel::TakeScreenShot() {
  ShowLeaderBoardButton(false);
  co_await engine::WaitEndOfFrame{};
  engine::Engine& engine = engine::Engine::Current();
  // The capture only makes the file; nothing keeps it.
  engine::TextureRef shot =
      engine.renderer().ReadPixels(0, 0, engine.screen().width(), engine.screen().height());
  if (shot)
    shot->Apply();
  const std::string text = ShareText();
  // A run without a cache folder (a refused one) shares the text alone.
  const std::filesystem::path& cache = engine.application().temporaryCachePath();
  const std::filesystem::path path = cache.empty() ? cache : cache / kScreenShotFileName;
  if (const std::optional<std::string> error = WriteScreenShot(shot, path)) {
    // An old picture must not go out with this score's text.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    engine.log().Warning("share: the screenshot could not be written (" + *error +
                         "); sharing the text alone");
    share::Share(kShareSubject, text);
  } else {
    share::Share(kShareSubject, text, path);
  }
  ShowLeaderBoardButton(true);
}
