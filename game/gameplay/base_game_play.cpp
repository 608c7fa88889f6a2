// The play core shared by the three modes.
#include "game/gameplay/base_game_play.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "game/ants/gaint_ants.h"
#include "game/gameplay/confetti.h"
#include "game/gameplay/play_services.h"
#include "game/menus/game_over_panel.h"
#include "game/presentation/audio_manager.h"
#include "game/services/back_key.h"
#include "game/shell/enum_names.h"
#include "game/shell/game_events.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "game/shell/words.h"
#include "platform/engine/core/engine.h"
#include "platform/tween/tween_system.h"

namespace {

using play::PlayOneShot;
using play::ScaleFactor;
using play::StopMusic;
using play::Tweens;

// Kills every tween on a message and destroys it.
void RemoveMessage(engine::GameObject& message) {
  // The transform and the fade group are separate tween targets, so each needs its own kill. Both
  // come before Destroy, so that no tween is left working on a destroyed object.
  Tweens().Kill(message.transform());
  if (auto* group = message.GetComponent<engine::FadeGroup>())
    Tweens().Kill(*group);
  message.scene()->Destroy(message);
}

}  // namespace

// The halves are integer divisions: a width of 1081 gives 540, not 540.5.
engine::Vec2 BaseGamePlay::ScreenCentre() {
  const engine::Screen& screen = engine::Engine::Current().screen();
  return {static_cast<float>(screen.width() / 2), static_cast<float>(screen.height() / 2)};
}

void BaseGamePlay::OnFrame() {
  if (PauseAsked())
    OnClick_GamePauseButton();
}

// The window only counts while the game runs or counts down, so leaving it during a pause can't
// resume the game. The back key counts in every state, which lets it resume as well. If both come
// in one frame, the window is recorded as the cause.
bool BaseGamePlay::PauseAsked() {
  const bool back = BackKeyReachesPanels();
  const bool playing = currentStateOfGame == CurrentStateOfGame::kRunning ||
                       currentStateOfGame == CurrentStateOfGame::kCountDowning;
  if (playing && engine::Engine::Current().application().windowLeft()) {
    pausedBy = "window";
    return true;
  }
  if (back)
    pausedBy = "back";
  return back;
}

// Each step fades the label in for one second and its completion calls the next: 3, 2, 1, 0 (shown
// as "Tap!"), then -1, which starts play about four seconds after the first call. The fade drives
// the chain, so ClearCountdown stops it by killing that fade.
void BaseGamePlay::StartTimeCountDown(int countDown) {
  engine::TextLabel* label = startTimeCounter.get();
  if (label == nullptr)
    return;
  label->text.clear();
  if (countDown < 0) {
    // The same countdown serves a new game and a resume, and this flag alone tells them apart.
    if (isGameStarted) {
      GameResume();
    } else {
      label->text.clear();
      StartGamePlay();
    }
    return;
  }
  // The event keeps the sources' words, whatever the language on screen.
  const std::string text = countDown == 0 ? N_("Tap!") : std::to_string(countDown);
  label->text = Translate(text);
  GameEvent("countdown", {{"text", text}});
  // Set again at each step; it makes OnPointerPressed refuse taps until GameResume or the mode
  // changes the state.
  currentStateOfGame = CurrentStateOfGame::kCountDowning;
  engine::FadeGroup* group = label->gameObject().GetComponent<engine::FadeGroup>();
  if (group == nullptr)
    return;
  group->alpha = 0.0f;
  Tweens().Fade(*group, 1.0f, 1.0f).OnComplete([this, countDown] {
    StartTimeCountDown(countDown - 1);
  });
}

// Asks for the big ant only outside kid mode. The ant joins the field before its movement is
// generated, so its holder, callbacks and base line are already set when it starts to walk.
BaseAnts* BaseGamePlay::RandomAntGenerate(BaseAnts::AntCallback removeAfterBaseline,
                                          BaseAnts::AntCallback killedByWeapon, AntMode antMode,
                                          float baseLineHeight) {
  engine::GameObject& ant = BaseAnts::GenerateRandomAnt(antMode != AntMode::Kid, antMode);
  BaseAnts& component = JoinField(ant,
                                  {.holder = AllAntHolder.get(),
                                   .removed = std::move(removeAfterBaseline),
                                   .killed = std::move(killedByWeapon),
                                   .baseLine = baseLineHeight},
                                  allAnts);
  component.SetPosAndGenerateMovement();
  return &component;
}

// The removal callback makes a virtual call, so a mode's override decides what a crossing costs.
// The callbacks hold this panel's pointer, so the panel must outlive the ants.
AntField BaseGamePlay::Field() {
  return {.holder = AllAntHolder.get(),
          .removed = [this](engine::GameObject& ant) { removeHomeAntAfterCrossBaselline(ant); },
          .killed = [this](engine::GameObject& ant) { KilledByTap(ant); },
          .baseLine = FoodLine(),
          .kidLook = spawning_.giantMode == AntMode::Kid};
}

// Big and giant ants count towards the one-second combo but not the two-second one. Every hit that
// reaches this point pays the ant's full points, whether it kills or not.
void BaseGamePlay::CountHit(BaseAnts& ant, AntType type, int& sum) {
  const int points = ant.Points_();
  sum += points;
  totalNoOfPointsCollectedInOneSecByTappingAllAnts += points;
  if (type != AntType::BIG_ANTS && type != AntType::GIANT_ANTS) {
    totalNoOfPointsCollectedInTwoSecByTappingSmallAnts += points;
  }
}

// Offers the tap to each living ant, so one tap can hit several. Their points are summed first and
// reach the score and its label in one go: two red ants at 100 give a single change of 200.
void BaseGamePlay::OnPointerPressed(const engine::PointerEvent& event) {
  if (currentStateOfGame == CurrentStateOfGame::kCountDowning ||
      currentStateOfGame == CurrentStateOfGame::kGameOver) {
    return;
  }
  int sum = 0;
  int hits = 0;
  // A copy: a hit can end an ant's life, and its callback edits the list.
  const std::vector<engine::Ref<engine::GameObject>> ants = allAnts;
  for (const engine::Ref<engine::GameObject>& ref : ants) {
    engine::GameObject* object = ref.get();
    BaseAnts* ant = object != nullptr ? object->GetComponent<BaseAnts>() : nullptr;
    // The copied list may hold ants that are gone or already dying. Skipping those keeps a dying
    // ant from paying again.
    if (ant == nullptr || ant->Health_() <= 0.0f)
      continue;
    const AntTapSummary summary = ant->HandleCollisionEvent(event.position);
    // Read before OnKilled, so the message appears where the ant was hit.
    const engine::Vec2 at = object->transform().position().xy();
    hits += summary.isTapped ? 1 : 0;
    if (summary.isKilled) {
      // Ends the walk before OnKilled. In the other order this would also kill any tween that
      // OnKilled had just started on the transform.
      Tweens().Kill(object->transform());
      ant->OnKilled();
      ++totalNoOfAntsKilledByTapping;
      CountHit(*ant, summary.antType, sum);
      DisplayMessage(
          ant->GetMessage(),
          summary.antType == AntType::GIANT_ANTS ? MessageType::Smash : MessageType::AntKilled, at);
    } else if (summary.isTapped) {
      CountHit(*ant, summary.antType, sum);
      DisplayMessage(ant->GetMessage(), MessageType::AntTapped, at);
    }
  }
  if (GameEventsOn()) {
    GameEvent("tap", {{"x", static_cast<double>(event.position.x)},
                      {"y", static_cast<double>(event.position.y)},
                      {"hits", static_cast<long long>(hits)},
                      {"points", static_cast<long long>(sum)}});
  }
  // The total must change before the label, because UpdateData(0) writes the total. A miss takes
  // that path too, so it cuts a running count-up short at the right number.
  AddPoints(sum);
  UpdateData(static_cast<float>(sum));
}

void BaseGamePlay::AddPoints(int points) {
  SetScore(totalPoint + points);
}

// Logs only real changes, so a miss or a bonus of 0 leaves no score event. The label is not
// touched here; callers follow with UpdateData.
void BaseGamePlay::SetScore(int total) {
  const bool changed = total != totalPoint;
  totalPoint = total;
  if (changed)
    GameEvent("score", {{"total", static_cast<long long>(totalPoint)}});
}

void BaseGamePlay::removeCurrentBigText() {
  // The reference is empty if the message has already faded out and been removed, and then there
  // is nothing to do but reset it.
  if (engine::TextLabel* big = currentBigText.get())
    RemoveMessage(big->gameObject());
  currentBigText.Reset();
}

// Needs both a holder and a template, otherwise the message is dropped without an event. The event
// carries the untranslated text, like the countdown's.
void BaseGamePlay::DisplayMessage(const std::string& message, MessageType msgType,
                                  engine::Vec2 pos) {
  engine::GameObject* holder = AllMessageHolder.get();
  if (holder == nullptr || !textMessagePrefab)
    return;
  engine::Ref<engine::GameObject> made =
      gameObject().scene()->Instantiate("Message", textMessagePrefab, holder);
  engine::TextLabel* label = made->GetComponent<engine::TextLabel>();
  if (label == nullptr)
    return;
  label->text = Translate(message);
  // The position must be set before StyleMessage, which reads y from the node to work out where
  // the text floats to.
  made->transform().SetPosition({pos.x, pos.y, 0.0f});
  if (GameEventsOn()) {
    GameEvent("message", {{"text", message}, {"type", std::string(EnumName(msgType))}});
  }
  // Only one of these shows at a time, as each replaces the last. When both combos fall on the
  // same tick, "Super Combo" replaces "Combo". Tap, kill, smash and health messages may overlap.
  const bool big = msgType == MessageType::HighScore || msgType == MessageType::Combo ||
                   msgType == MessageType::GameOver;
  if (msgType == MessageType::HighScore && confettIPrefab) {
    if (engine::GameObject* confetti_holder = confettiHolder.get()) {
      gameObject().scene()->Instantiate("Confetti", confettIPrefab, confetti_holder);
    }
  }
  if (big) {
    // The old text goes before the new one is recorded; the other way round, this call would
    // remove the new message.
    removeCurrentBigText();
    currentBigText = engine::MakeRef(*label);
  }
  StyleMessage(*made, *label, msgType);
}

// Sets colour, size and motion by type. In most cases the end of the fade removes the message, so
// one without a fade group stays until ClearMessages or, for a big one, until the next big
// message.
void BaseGamePlay::StyleMessage(engine::GameObject& message, engine::TextLabel& label,
                                MessageType type) {
  engine::FadeGroup* group = message.GetComponent<engine::FadeGroup>();
  engine::Transform& node = message.transform();
  const float screen_h = static_cast<float>(engine::Engine::Current().screen().height());
  const float y = node.position().y;
  // The callbacks hold this reference and check it, because the message may be removed before a
  // tween ends.
  const engine::Ref<engine::GameObject> ref = message.ref();
  const auto remove_on = [ref](tween::Tween fade) {
    fade.OnComplete([ref] {
      if (engine::GameObject* m = ref.get())
        RemoveMessage(*m);
    });
  };
  const engine::Color pink = engine::Color::FromBytes(214, 55, 197);
  // The pop-in shared by the big messages and the smash: from a tenth to 1.2, then to 1.
  const auto pop_in = [&node] {
    node.SetLocalScale({0.1f, 0.1f, 0.0f});
    engine::Transform* target = &node;
    Tweens().Scale(node, {1.2f, 1.2f, 1.2f}, 0.2f).OnComplete([target] {
      Tweens().Scale(*target, {1, 1, 1}, 0.1f);
    });
  };
  switch (type) {
    case MessageType::AntTapped:
    case MessageType::AntKilled:
      label.color = engine::Color::FromBytes(2, 30, 160);
      label.fontSize = 65;
      if (group == nullptr)
        return;
      // Fades to half, not to nothing, and then disappears. The fade ends at 0.7 s, before the 0.8
      // s rise, and RemoveMessage kills what is left of the rise.
      remove_on(Tweens().Fade(*group, 0.5f, 0.7f));
      Tweens().MoveY(node, y + 200.0f * ScaleFactor(), 0.8f);
      return;
    case MessageType::Smash:
      label.color = pink;
      pop_in();
      if (group == nullptr)
        return;
      // The pop-in takes 0.3 s, so the text stands still until 0.75 s. The rise then ends at 2.025
      // s and the fade at 2.25 s, when the message is removed.
      Tweens().MoveY(node, y + 0.15f * screen_h, 1.275f).SetDelay(0.75f);
      remove_on(Tweens().Fade(*group, 0.6f, 1.5f).SetDelay(0.75f));
      return;
    case MessageType::HighScore:
    case MessageType::Combo:
      label.color = pink;
      label.fontSize = 75;
      pop_in();
      if (group == nullptr)
        return;
      // Same pattern as the smash but slower: it holds until 1 s, and the rise and the fade both
      // end at 3 s.
      Tweens().MoveY(node, y + 0.2f * screen_h, 2.0f).SetDelay(1.0f);
      remove_on(Tweens().Fade(*group, 0.6f, 2.0f).SetDelay(1.0f));
      return;
    case MessageType::HealthDecrease: {
      label.color = engine::Color::FromBytes(250, 10, 10);
      node.SetLocalScale({0, 0, 0});
      if (group == nullptr)
        return;
      engine::Transform* target = &node;
      engine::FadeGroup* fade = group;
      Tweens()
          .Scale(node, {1, 1, 1}, 0.2f)
          .SetEase(tween::Ease::kLinear)
          .OnComplete([target, fade, ref, y, remove_on] {
            // The captured pointers are valid only while the message lives, so the reference is
            // checked before either is used.
            if (!ref)
              return;
            remove_on(Tweens().Fade(*fade, 0.5f, 0.5f));
            Tweens().MoveY(*target, y + 75.0f * ScaleFactor(), 0.4f);
          });
      return;
    }
    // Has no fade and no timer: the text stays until another big message or ClearMessages removes
    // it.
    case MessageType::GameOver:
      label.color = engine::Color::FromBytes(214, 2, 8);
      label.fontSize = 100;
      return;
  }
}

// Called when a count-up settles. A best score of 0 means there is no record to beat, so a first
// game has no celebration. The record must be passed, not matched: with a best of 500, a total of
// 500 does nothing and 600 celebrates, once until ResetRound clears the flag.
void BaseGamePlay::HighScorePartyPopUp() {
  if (highScore == 0 || isHighScoredAnimationShowed || highScore >= totalPoint)
    return;
  // A count-up that ends after the game did must not put the celebration over "Game Over".
  if (currentStateOfGame == CurrentStateOfGame::kGameOver)
    return;
  isHighScoredAnimationShowed = true;
  PlayOneShot("highscore");
  DisplayMessage(N_("NEW HIGHSCORE"), MessageType::HighScore, ScreenCentre());
}

// Runs as the callback of the panel transitions. Walking ants leave through their own RemoveAnt;
// ants in other states are destroyed here after their tweens are killed.
void BaseGamePlay::killAllAnt() {
  if (engine::GameObject* pause = PausePanel.get())
    pause->SetActive(false);
  for (const engine::Ref<engine::GameObject>& ref : allAnts) {
    engine::GameObject* object = ref.get();
    if (object == nullptr)
      continue;
    BaseAnts* ant = object->GetComponent<BaseAnts>();
    if (ant != nullptr && ant->currentAntState == AntState::kAntWalking) {
      ant->RemoveAnt();
    } else {
      // A dying ant whose fade was frozen by a pause must not stay for the next game.
      Tweens().Kill(object->transform());
      if (auto* group = object->GetComponent<engine::FadeGroup>())
        Tweens().Kill(*group);
      object->scene()->Destroy(*object);
    }
  }
  allAnts.clear();
}

namespace {

// Visits descendants depth first, children before their parent, and never the root itself. A
// skipped child takes its whole subtree out of the walk.
template <class Action>
void WalkPanel(engine::GameObject& parent, bool skip_messages, const Action& action) {
  for (std::size_t i = 0; i < parent.childCount(); ++i) {
    engine::GameObject& child = *parent.child(i);
    if (skip_messages &&
        (child.GetComponent<Confetti>() != nullptr || child.GetComponent<engine::TextLabel>())) {
      continue;
    }
    WalkPanel(child, skip_messages, action);
    action(child);
  }
}

}  // namespace

// Messages and confetti are left out, so they play on during a pause. Ants in the list also get
// PauseAnt, which the panel walk does not call.
void BaseGamePlay::PauseAllAntAction() {
  WalkPanel(gameObject(), true, [](engine::GameObject& child) {
    Tweens().Pause(child.transform());
    if (auto* group = child.GetComponent<engine::FadeGroup>())
      Tweens().Pause(*group);
  });
  for (const engine::Ref<engine::GameObject>& ref : allAnts) {
    if (engine::GameObject* object = ref.get()) {
      if (BaseAnts* ant = object->GetComponent<BaseAnts>())
        ant->PauseAnt();
    }
  }
}

// Unlike the pause, this walk skips nothing, so every tween under the panel is told to play.
void BaseGamePlay::ResumeAllAntAction() {
  WalkPanel(gameObject(), false, [](engine::GameObject& child) {
    Tweens().Play(child.transform());
    if (auto* group = child.GetComponent<engine::FadeGroup>())
      Tweens().Play(*group);
  });
  for (const engine::Ref<engine::GameObject>& ref : allAnts) {
    if (engine::GameObject* object = ref.get()) {
      if (BaseAnts* ant = object->GetComponent<BaseAnts>())
        ant->ResumeAnt();
    }
  }
}

// The routine starts its own next run: that only makes a new, suspended coroutine, which
// clang 14 takes for endless recursion (-Winfinite-recursion).
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winfinite-recursion"
#endif
// Each run waits, queues the next one and then spawns. The interval is stored first so that
// GameResume can restart with it. The body goes on after stopping its own name, so it relies on a
// routine surviving that stop.
engine::Routine BaseGamePlay::GameUpdate(double callingTime) {
  gameUpdateTime = callingTime;
  co_await engine::WaitSeconds{callingTime};
  StopRoutine(kGameUpdate);
  // The fallback next run, at the old interval. Both branches below replace it, with the phase's
  // interval or with the giant's 0.5 s.
  StartRoutine(kGameUpdate, GameUpdate(callingTime));
  if (activitySequence == AntActivitySequence::kNormalAntSequenceStarted) {
    // The first threshold passed wins, so phases must run from the highest clock value down. With
    // thresholds of 40 and 20, a clock of 30 picks the second phase, and a clock of exactly 20
    // falls through to the last. The last phase is the default, so its own threshold has no
    // effect.
    const SpawnPhase* phase = &spawning_.phases.back();
    for (const SpawnPhase& p : spawning_.phases) {
      if (gameTime > p.clockAbove) {
        phase = &p;
        break;
      }
    }
    GlobalVariable::gameSpeedVariance += GlobalVariable::SpeedFactor() * phase->speedStep;
    AntField field = Field();
    RandomAntGenerate(std::move(field.removed), std::move(field.killed), spawning_.antMode,
                      field.baseLine);
    StopRoutine(kGameUpdate);
    StartRoutine(kGameUpdate, GameUpdate(phase->interval));
  } else if (activitySequence == AntActivitySequence::kGaintAntSequenceStarted) {
    SpawnGiantAnt();
  }
}
#ifdef __clang__
#pragma clang diagnostic pop
#endif

// Returns to normal spawning at once, so the next spawn, 0.5 s later, is a random ant.
void BaseGamePlay::SpawnGiantAnt() {
  engine::GameObject& giant = GaintAnts::Create(spawning_.giantMode);
  activitySequence = AntActivitySequence::kNormalAntSequenceStarted;
  JoinField(giant, Field(), allAnts).SetPosAndGenerateMovement();
  // Must come before the boss routine restarts: with the count still at 0, its first tick would
  // call for another giant.
  bossInterval = NextBossInterval();
  StopRoutine(kGameUpdate);
  StartRoutine(kGameUpdate, GameUpdate(0.5));
  StopRoutine(kGenerateBossAntsState);
  StartRoutine(kGenerateBossAntsState, GenerateBossAntsState(1.0));
}

// The upper bound is exclusive: a base of 20 gives 20 to 29 seconds.
int BaseGamePlay::NextBossInterval() {
  return spawning_.bossIntervalBase + play::RandomGenerator().Range(0, 10);
}

// The boss routine counts bossInterval down from its current value, so the mode must set it first.
// Left at 0, it would bring the giant on the first tick.
void BaseGamePlay::StartPlayRoutines() {
  StartRoutine(kGameUpdate, GameUpdate(0.5));
  StartRoutine(kGameTime, GameTime());
  StartRoutine(kGenerateBossAntsState, GenerateBossAntsState(1.0));
}

// The waits start over in full: an ant due in 0.3 s of a 0.8 s interval comes 0.8 s after the
// resume. The giant's count goes on from where it stood.
void BaseGamePlay::GameResume() {
  ResumeExtras();
  currentStateOfGame = CurrentStateOfGame::kRunning;
  ResumeAllAntAction();
  StartRoutine(kGenerateBossAntsState, GenerateBossAntsState(1.0));
  StartRoutine(kGameUpdate, GameUpdate(gameUpdateTime));
  StartRoutine(kGameTime, GameTime());
}

void BaseGamePlay::UpdateScoreLabel(float pointsToIncrease) {
  if (pointsToIncrease != 0.0f) {
    // Integer steps can fall short: 250 points are shown as four steps of 62, or 248. The closing
    // UpdateData(0) then writes the exact total.
    ScoreUpdateDataWithAnimation(4, static_cast<int>(pointsToIncrease) / 4);
    return;
  }
  HighScorePartyPopUp();
  if (engine::TextLabel* label = textScore.get()) {
    // Stops a running count-up; otherwise its next step would add points on top of the final
    // total.
    Tweens().Kill(label->transform());
    label->text = std::to_string(totalPoint);
  }
}

// Counts one second per run. At 0 it does not restart itself: SpawnGiantAnt starts it again once
// the giant is on the field.
engine::Routine BaseGamePlay::GenerateBossAntsState(double callTime) {
  co_await engine::WaitSeconds{callTime};
  if (--bossInterval <= 0) {
    GlobalVariable::gameSpeedVariance += GlobalVariable::SpeedFactor() * 0.2f;
    activitySequence = AntActivitySequence::kGaintAntSequenceStarted;
    StopRoutine(kGenerateBossAntsState);
    StopRoutine(kGameUpdate);
    StartRoutine(kGameUpdate, GameUpdate(1.5));
  } else {
    StartRoutine(kGenerateBossAntsState, GenerateBossAntsState(1.0));
  }
}

engine::Routine BaseGamePlay::TakeScreenShot() {
  // The pixels are read once the frame is fully drawn.
  co_await engine::WaitEndOfFrame{};
  engine::Engine& engine = engine::Engine::Current();
  const int w = engine.screen().width();
  const float h_full = static_cast<float>(engine.screen().height());
  // Keeps 55 percent of the height, starting a quarter of the way in: on a 1000-pixel screen, 550
  // rows from row 250.
  const int h = static_cast<int>(h_full - (0.25f * h_full + 0.2f * h_full));
  GameOverPanel::gameplaySS =
      engine.renderer().ReadPixels(0, static_cast<int>(0.25f * h_full), w, h);
}

engine::Routine BaseGamePlay::ShowGameOverPanel() {
  // The short wait lets TakeScreenShot, started just before, read the field without the text over
  // it.
  co_await engine::WaitSeconds{0.1};
  DisplayMessage(N_("Game Over"), MessageType::GameOver, ScreenCentre());
  co_await engine::WaitSeconds{4.0};
  StopMusic();
  // The ants stay visible behind the text for its four seconds and are cleared in the transition's
  // callback.
  ClosePanelWithTransition(Korvel::PanelId::GameOverPanel, [this] { killAllAnt(); });
}

void BaseGamePlay::OnClick_GameReloadButton() {
  StopMusic();
  PlayOneShot("button");
  // Reload is a transition to the panel's own id.
  ClosePanelWithTransition(panelId, [this] { killAllAnt(); });
}

void BaseGamePlay::OnClick_MainMenuButton() {
  StopMusic();
  PlayOneShot("button");
  ClosePanelWithTransition(Korvel::PanelId::HomePanel, [this] { killAllAnt(); });
}

// Does not reset the total or the combo counters. UpdateData(0) shows the current total, so the
// mode must set that before calling this.
void BaseGamePlay::ResetRound() {
  GlobalVariable::gameSpeedVariance = 100.0f * GlobalVariable::SpeedFactor();
  UpdateData(0.0f);
  highScore = GetHighScore();
  isHighScoredAnimationShowed = false;
  // Only forgets the references; destroying the ants is the work of killAllAnt.
  allAnts.clear();
}

void BaseGamePlay::OnCompleteTransition() {
  // A player who paused during the fade-in gets the countdown from the resume button instead.
  if (currentStateOfGame == CurrentStateOfGame::kPausedWhileCountDowning)
    return;
  ClearCountdown();
  StartTimeCountDown(3);
}

// Without this, a countdown step still pending could start play on a closed panel.
void BaseGamePlay::OnDeactivated() {
  if (engine::TextLabel* label = startTimeCounter.get())
    label->text.clear();
  ClearCountdown();
}

void BaseGamePlay::ClearCountdown() {
  if (engine::TextLabel* label = startTimeCounter.get()) {
    if (auto* group = label->gameObject().GetComponent<engine::FadeGroup>())
      Tweens().Kill(*group);
  }
}

// Runs once per clock tick. The two-second window does not slide: 1200 and 900 points in the two
// ticks of one pair make 2100 and earn 1000, but split across two pairs they earn nothing. Both
// combos can fire on one tick, for 3000. Bonuses go through AddPoints, not CountHit, so they never
// feed the next combo.
void BaseGamePlay::EvaluateCombos() {
  if (++twoSecIndicator >= 2) {
    if (totalNoOfPointsCollectedInTwoSecByTappingSmallAnts >= 2000) {
      AddPoints(1000);
      DisplayMessage(N_("Combo"), MessageType::Combo, ScreenCentre());
      UpdateData(1000.0f);
    }
    totalNoOfPointsCollectedInTwoSecByTappingSmallAnts = 0;
    twoSecIndicator = 0;
  }
  if (totalNoOfPointsCollectedInOneSecByTappingAllAnts >= 1500) {
    AddPoints(2000);
    DisplayMessage(N_("Super Combo"), MessageType::Combo, ScreenCentre());
    UpdateData(2000.0f);
  }
  totalNoOfPointsCollectedInOneSecByTappingAllAnts = 0;
}

// Each step swells the label for 0.05 s, adds its share and calls the next. After the last one the
// label shrinks back and UpdateData(0) settles the number.
void BaseGamePlay::ScoreUpdateDataWithAnimation(int incrementCount, int perIncrementPoints) {
  engine::TextLabel* label = textScore.get();
  if (label == nullptr)
    return;
  if (incrementCount <= 0) {
    Tweens().Scale(label->transform(), {1, 1, 1}, 0.05f).OnComplete([this] { UpdateData(0.0f); });
    return;
  }
  Tweens()
      .Scale(label->transform(), {1.1f, 1.1f, 1.1f}, 0.05f)
      .OnComplete([this, incrementCount, perIncrementPoints] {
        if (engine::TextLabel* l = textScore.get()) {
          int shown = 0;
          // Counts on from the number on screen, because totalPoint already includes the new
          // points. Text that is not a number leaves 0.
          std::from_chars(l->text.data(), l->text.data() + l->text.size(), shown);
          l->text = std::to_string(shown + perIncrementPoints);
        }
        ScoreUpdateDataWithAnimation(incrementCount - 1, perIncrementPoints);
      });
}

// The state decides: paused resumes, running freezes everything, counting down only stops the
// countdown, and a finished game ignores the call.
void BaseGamePlay::TogglePause(const std::function<void()>& freeze_extras) {
  if (currentStateOfGame == CurrentStateOfGame::kPausedWhileCountDowning ||
      currentStateOfGame == CurrentStateOfGame::kPausedWhileRunning) {
    OnClick_GameResumeButton();
    return;
  }
  if (currentStateOfGame == CurrentStateOfGame::kGameOver)
    return;
  PlayOneShot("button");
  if (currentStateOfGame == CurrentStateOfGame::kRunning) {
    if (freeze_extras)
      freeze_extras();
    currentStateOfGame = CurrentStateOfGame::kPausedWhileRunning;
    PauseAllAntAction();
    StopRoutine(kGenerateBossAntsState);
    StopRoutine(kGameUpdate);
    StopRoutine(kGameTime);
  } else if (currentStateOfGame == CurrentStateOfGame::kCountDowning) {
    // No routines or ants need stopping here: before the first start there are none, and after a
    // resume they stay frozen until the countdown ends.
    currentStateOfGame = CurrentStateOfGame::kPausedWhileCountDowning;
    ClearCountdown();
  }
  if (engine::GameObject* pause = PausePanel.get())
    pause->SetActive(true);
  // Hands over the cause and resets it to the default, since only PauseAsked sets another.
  GameEvent("paused", {{"by", std::exchange(pausedBy, "button")}});
}

// The old fade is killed first so that two countdown chains never run together. StartTimeCountDown
// also sets the state back to counting down.
void BaseGamePlay::ResumeThroughCountdown() {
  PlayOneShot("button");
  ClearCountdown();
  StartTimeCountDown(3);
  if (engine::GameObject* pause = PausePanel.get())
    pause->SetActive(false);
}

void BaseGamePlay::FinishGame(GameOverType type, const char* mode_name) {
  GameOverPanel::currentGameOverSummary = GameOverSummary(type, static_cast<float>(totalPoint));
  // Saved before the event, so "best" already includes this game: 900 points against a best of 700
  // logs 900.
  if (totalPoint > GetHighScore())
    SetHighScore(totalPoint);
  GameEvent("game_over", {{"mode", std::string(mode_name)},
                          {"score", static_cast<long long>(totalPoint)},
                          {"best", static_cast<long long>(GetHighScore())}});
  StartRoutine(kTakeScreenShot, TakeScreenShot());
  // From here taps and pause requests are refused, and a late count-up can't celebrate.
  currentStateOfGame = CurrentStateOfGame::kGameOver;
  StopRoutine(kGameUpdate);
  StopRoutine(kGenerateBossAntsState);
  StopRoutine(kGameTime);
  StartRoutine(kShowGameOverPanel, ShowGameOverPanel());
}

void BaseGamePlay::ClearMessages() {
  if (engine::GameObject* holder = AllMessageHolder.get()) {
    for (std::size_t i = 0; i < holder->childCount(); ++i) {
      engine::GameObject& message = *holder->child(i);
      // A destroyed child can still be in the holder's list, so it is checked before use.
      if (!message.destroyed())
        RemoveMessage(message);
    }
  }
  currentBigText.Reset();
  // A burst whose panel closed before it ended was stopped with it and never removed itself.
  if (engine::GameObject* holder = confettiHolder.get()) {
    for (std::size_t i = 0; i < holder->childCount(); ++i) {
      engine::GameObject& burst = *holder->child(i);
      // Each piece has its own tweens, which must be killed before the burst is destroyed.
      for (std::size_t p = 0; p < burst.childCount(); ++p)
        RemoveMessage(*burst.child(p));
      holder->scene()->Destroy(burst);
    }
  }
}

// Compares identity without reading the ant, and does nothing if the ant is not in the list. It
// edits allAnts, so a loop that can lead here must walk a copy, as OnPointerPressed does.
void BaseGamePlay::ForgetAnt(const engine::GameObject& ant) {
  std::erase_if(allAnts, [&ant](const engine::Ref<engine::GameObject>& r) { return r.Is(&ant); });
}
