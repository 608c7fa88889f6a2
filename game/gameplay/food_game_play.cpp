// The food modes.
#include "game/gameplay/food_game_play.h"

#include <algorithm>

#include "game/gameplay/play_services.h"
#include "game/menus/selection_page.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/sprite_manager.h"
#include "game/shell/enum_names.h"
#include "game/shell/game_events.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/core/engine.h"
#include "platform/tween/tween_system.h"

namespace {

using play::PlayOneShot;
using play::RandomGenerator;
using play::ScaleFactor;
using play::Tweens;

// Whole numbers written without decimals, as the counters show them.
std::string Whole(float value) {
  // The cast drops the fraction, so 2.9 is written as "2".
  return std::to_string(static_cast<long long>(value));
}

// The chosen item of a row, as "key-number": the name of its sprite or music.
std::string ChosenName(ELementType type) {
  const std::string key = SelectionPage::GetPlayerPrefSelectedElement(type);
  return key + "-" + std::to_string(SelectionPage::GetSavedElementData(key));
}

}  // namespace

// The clock counts up: slow for the first 20 s, fast after 40 s.
FoodGamePlay::FoodGamePlay(const Rules& rules)
    : BaseGamePlay({.phases = {{{40.0f, rules.fastInterval, 0.2f},
                                {20.0f, rules.middleInterval, 0.15f},
                                {-1.0f, rules.slowInterval, 0.05f}}},
                    .antMode = rules.antMode,
                    .giantMode = rules.giantMode,
                    .bossIntervalBase = rules.bossIntervalBase}),
      rules_(rules) {}

// Read from the pile's rect at each call. SetCurrentImage swaps pictures without resizing, so the
// line stays put while the food shrinks. Without a pile it is 0.
float FoodGamePlay::FoodLine() const {
  const FoodImage* food = foodImages.get();
  return food != nullptr ? food->transform().height() : 0.0f;
}

// Runs after InitializeFoodImages, since the number of pictures loaded there decides the starting
// health.
void FoodGamePlay::InitializesGameVariables() {
  isGameStarted = false;
  activitySequence = AntActivitySequence::kNormalAntSequenceStarted;
  const FoodImage* food = foodImages.get();
  // One unit less than there are pictures, because the last picture is the eaten pile. Ten
  // pictures give health 9: picture 0 at full health, picture 9 at none.
  maxHealth = health = static_cast<float>(food != nullptr ? food->GetWHoleFoodNumber() : 1) - 1;
  gameTime = 0.0f;
  totalNoOfPointsCollectedInOneSecByTappingAllAnts = 0;
  totalNoOfPointsCollectedInTwoSecByTappingSmallAnts = 0;
  bossInterval = NextBossInterval();
  totalNoOfAntsKilledByTapping = 0;
  SetScore(0);
}

void FoodGamePlay::OnActivated() {
  BaseGamePlay::OnActivated();
  currentStateOfGame = CurrentStateOfGame::kCountDowning;
  // The order matters from here: the pictures give the health, and UpdateHealth then draws the
  // label and pile from it.
  if (FoodImage* food = foodImages.get())
    food->InitializeFoodImages();
  InitializesGameVariables();
  ResetRound();
  loadBackGround();
  UpdateHealth();
  ClearMessages();
}

void FoodGamePlay::loadBackGround() {
  engine::Image* background = BackGound.get();
  const SpriteManager* sprites = SpriteManager::Instance();
  if (background == nullptr || sprites == nullptr)
    return;
  background->sprite = sprites->GetSprite(ChosenName(ELementType::bg), false);
}

void FoodGamePlay::StartGamePlay() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayBGM(ChosenName(ELementType::music));
  isGameStarted = true;
  // Set before the routines start, because GameTime looks at the state before its first wait and
  // would end at once in any other.
  currentStateOfGame = CurrentStateOfGame::kRunning;
  GameEvent("game_started", {{"mode", std::string(rules_.modeName)}});
  StartPlayRoutines();
}

engine::Routine FoodGamePlay::GameTime() {
  for (bool first = true;; first = false) {
    // The first pass adds nothing, so a started or restarted clock does not gain a second. Later
    // passes count the second just waited, even if the game stopped running during it, and only
    // then does the state check end the loop.
    if (!first)
      gameTime += 1.0f;
    if (currentStateOfGame != CurrentStateOfGame::kRunning)
      co_return;
    EvaluateCombos();
    co_await engine::WaitSeconds{1.0};
  }
}

void FoodGamePlay::removeHomeAntAfterCrossBaselline(engine::GameObject& ant) {
  // Food is lost only while the game runs; an ant that arrives in another state is just forgotten
  // below.
  if (currentStateOfGame == CurrentStateOfGame::kRunning) {
    if (engine::GameObject* counter = foodScoreImages.get()) {
      engine::Transform& node = counter->transform();
      // Ends a pulse still under way from the previous ant, so that two tweens do not pull at the
      // same scale.
      Tweens().Kill(node);
      engine::Transform* target = &node;
      Tweens().Scale(node, {1.2f, 1.2f, 1.2f}, 0.15f).OnComplete([target] {
        Tweens().Scale(*target, {1, 1, 1}, 0.15f);
      });
    }
    const BaseAnts* eater = ant.GetComponent<BaseAnts>();
    // The kids mode takes one unit for every ant, and says so.
    const float taken = rules_.eatsLives && eater != nullptr ? eater->Lives_() : 1.0f;
    // This can go below zero: with 2 units left, an ant with 3 lives brings health to -1.
    // UpdateHealth and the test below both accept that.
    health -= taken;
    const engine::Screen& screen = engine::Engine::Current().screen();
    DisplayMessage("-" + Whole(taken), MessageType::HealthDecrease,
                   {static_cast<float>(screen.width() / 2), 250.0f * ScaleFactor()});
    PlayOneShot("bite");
    if (GameEventsOn() && eater != nullptr) {
      GameEvent("health_lost", {{"kind", std::string(EnumName(eater->Type_()))},
                                {"amount", static_cast<double>(taken)},
                                {"left", static_cast<double>(health)}});
    }
    // Comes before GameOver so that the label and the eaten pile are already right when the game
    // finishes.
    UpdateHealth();
    if (health <= 0.0f)
      GameOver();
  }
  // Last, because the ant's component is still read above.
  ForgetAnt(ant);
}

void FoodGamePlay::UpdateHealth() {
  if (engine::TextLabel* label = textFoodRemain.get()) {
    // Where ants take their lives, the last bite may overshoot, and the label then shows 0 instead
    // of a negative number. Single units reach 0 exactly.
    label->text = rules_.eatsLives && health <= 0.0f ? "0" : Whole(health);
  }
  GameEvent("food", {{"health", static_cast<double>(health)}});
  FoodImage* food = foodImages.get();
  if (food == nullptr)
    return;
  // The picture number is the count of units lost: with maxHealth 9 and health 6, picture 3 is
  // shown.
  food->SetCurrentImage(std::max(0, static_cast<int>(maxHealth - health)));
  if (health > 0.0f)
    return;
  // Needed after an overshoot: 9 - (-2) asks for picture 11 of 10, which SetCurrentImage ignores,
  // so the eaten pile is set by its own number.
  food->SetCurrentImage(food->GetWHoleFoodNumber() - 1);
  // No ant counts as reaching the food any more: they walk off the screen.
  for (const engine::Ref<engine::GameObject>& ref : allAnts) {
    // A reference is empty once its ant has been destroyed, so such entries are passed over.
    if (engine::GameObject* object = ref.get()) {
      if (BaseAnts* a = object->GetComponent<BaseAnts>())
        a->UpgradeBaseLine(0.0f);
    }
  }
}

void FoodGamePlay::OnClick_GamePauseButton() {
  TogglePause();
}

void FoodGamePlay::OnClick_GameResumeButton() {
  ResumeThroughCountdown();
}

void FoodGamePlay::GameOver() {
  // A repeated call must not finish the same game twice.
  if (currentStateOfGame == CurrentStateOfGame::kGameOver)
    return;
  FinishGame(rules_.overType, rules_.modeName);
}
