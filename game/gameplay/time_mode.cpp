// The timed mode.
#include "game/gameplay/time_mode.h"

#include <cmath>

#include "game/gameplay/play_services.h"
#include "game/gameplay/players.h"
#include "game/gameplay/time_bonus.h"
#include "game/menus/game_over_panel.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/player_settings.h"
#include "game/services/back_key.h"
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

// Runs a timed round by moving currentStateOfGame along: OnActivated resets everything and waits
// in kCountDowning, StartGamePlay switches to kRunning, and GameTime takes a second off gameTime
// per tick until it calls GameOver. Points passing through UpdateData build up to a bonus clock,
// which either expires through its delayed tween or is tapped in OnPointerReleased for five more
// seconds. timeBonus and isTimeBonusAvailable describe the one clock on offer and must change
// together. ClockOf gives nullptr when there is no such clock, so tap, pause and resume handling
// test its result.
TimeBonus* ClockOf(const engine::Ref<engine::GameObject>& clock) {
  engine::GameObject* object = clock.get();
  return object != nullptr ? object->GetComponent<TimeBonus>() : nullptr;
}

}  // namespace

int TimeMode::GetHighScoreTimeMode() {
  return engine::Engine::Current().store().GetInt(Players::CurrentKey(kHighScoreKey), 0);
}

// Score replaces the current player's stored best without a comparison, so pass only a new best.
void TimeMode::SetHighScoreTimeMode(int Score) {
  engine::KeyValueStore& store = engine::Engine::Current().store();
  store.SetInt(Players::CurrentKey(kHighScoreKey), Score);
  store.Save();
}

// The clock counts down from 60: the first 20 s are the slow phase, the last 20 s the fast.
TimeMode::TimeMode()
    : BaseGamePlay({.phases = {{{40.0f, 0.3, 0.2f}, {20.0f, 0.22, 0.15f}, {-1.0f, 0.15, 0.05f}}},
                    .antMode = AntMode::Time,
                    .giantMode = AntMode::Time,
                    .bossIntervalBase = 30}) {}

void TimeMode::InitializesGameVariables() {
  activitySequence = AntActivitySequence::kNormalAntSequenceStarted;
  isGameStarted = false;
  gameTime = 60.0f;
  if (engine::TextLabel* label = textTimeRemain.get()) {
    label->text = "01:00";
    GameEvent("time_label", {{"text", label->text}});
  }
  checkBonusClockPoints = 0;
  totalNoOfPointsCollectedInOneSecByTappingAllAnts = 0;
  totalNoOfPointsCollectedInTwoSecByTappingSmallAnts = 0;
  bossInterval = NextBossInterval();
  // The points needed for the next clock. createTimeBonusIcon lowers this during play, so without
  // the reset a new game would begin with the previous game's easier target.
  scoreLesserForTimeBonus = 15000;
  totalNoOfAntsKilledByTapping = 0;
  SetScore(0);
}

void TimeMode::ClearBonusClocks() {
  // A clock or flying clock left from a game abandoned while paused goes with it.
  if (engine::GameObject* holder = timeBonusIconHolder.get()) {
    for (std::size_t i = 0; i < holder->childCount(); ++i) {
      engine::GameObject& child = *holder->child(i);
      // The tweens go before the object: an old stay timer still running would complete during the
      // next game and clear that game's clock and flag.
      Tweens().Kill(child.transform());
      holder->scene()->Destroy(child);
    }
  }
  timeBonus.Reset();
  isTimeBonusAvailable = false;
  twoSecIndicator = 0;
}

void TimeMode::OnActivated() {
  BaseGamePlay::OnActivated();
  // In this state OnFrame does not scroll the background and OnPointerReleased ignores taps, until
  // StartGamePlay sets kRunning.
  currentStateOfGame = CurrentStateOfGame::kCountDowning;
  InitializesGameVariables();
  ClearBonusClocks();
  if (BackgroundMovement* background = bgMovement.get())
    background->ChangeBG();
  ResetRound();
  ClearMessages();
}

void TimeMode::OnFrame() {
  // A pause request is handled first, so the state test below already sees its effect in this
  // frame.
  if (PauseAsked())
    OnClick_GamePauseButton();
  if (currentStateOfGame == CurrentStateOfGame::kRunning) {
    if (BackgroundMovement* background = bgMovement.get())
      background->MoveBackground();
  }
}

void TimeMode::StartGamePlay() {
  isGameStarted = true;
  // Must be set before the routines start, because GameTime returns at its state check in any
  // state but kRunning.
  currentStateOfGame = CurrentStateOfGame::kRunning;
  GameEvent("game_started", {{"mode", std::string("TIME")}});
  StartPlayRoutines();
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->PlayBGM("survivals-music-" + std::to_string(RandomGenerator().Range(1, 4)));
  }
}

// Writes whole seconds, dropping any fraction: 42 gives "00:42" and 9 gives "00:09". At 60 or more
// the label keeps its text and no event is sent; the opening "01:00" comes from
// InitializesGameVariables.
void TimeMode::UpdateTime() {
  engine::TextLabel* label = textTimeRemain.get();
  if (label == nullptr)
    return;
  const std::string number = std::to_string(static_cast<long long>(gameTime));
  if (gameTime < 10.0f) {
    label->text = "00:0" + number;
  } else if (gameTime < 60.0f) {
    label->text = "00:" + number;
  } else {
    return;
  }
  GameEvent("time_label", {{"text", label->text}});
}

engine::Routine TimeMode::GameTime() {
  // The first pass takes no second off, so a round starting at 60 has its full first second, and
  // starting the routine again costs no time.
  for (bool first = true;; first = false) {
    if (!first) {
      gameTime -= 1.0f;
      UpdateTime();
    }
    if (currentStateOfGame != CurrentStateOfGame::kRunning)
      co_return;
    EvaluateCombos();
    if (gameTime <= 5.0f) {
      PlayOneShot("tiktik");
      // Calm motion keeps the clock still; the tick still sounds.
      engine::GameObject* display = timeScoreImage.get();
      if (display != nullptr && !PlayerSettings::CalmMotion()) {
        // At 0.8 s the shake is over before the next one-second tick can start another.
        Tweens().ShakePosition(display->transform(), 0.8f, {5, 5, 0}, 20, 90.0f, false, true);
      }
    }
    if (gameTime <= 0.0f)
      GameOver();
    co_await engine::WaitSeconds{1.0};
  }
}

void TimeMode::UpdateData(float pointsToIncrease) {
  // The cast drops the fraction of each award, so only whole points count towards a clock.
  checkBonusClockPoints += static_cast<int>(pointsToIncrease);
  UpdateScoreLabel(pointsToIncrease);
  if (checkBonusClockPoints >= scoreLesserForTimeBonus) {
    // The count restarts from zero whether or not a clock can be shown: points beyond the target
    // are not carried over, and a target reached while a clock is still up brings no second one.
    checkBonusClockPoints = 0;
    if (!isTimeBonusAvailable)
      createTimeBonusIcon();
  }
}

void TimeMode::createTimeBonusIcon() {
  if (isTimeBonusAvailable)
    return;
  engine::GameObject* holder = timeBonusIconHolder.get();
  if (holder == nullptr || !timeBonusPrefab)
    return;
  // Each clock brings the next one closer until the target rests at 10000. The first needs 15000
  // points, the second 14000, and from the sixth on it is 10000.
  if (scoreLesserForTimeBonus > 10000)
    scoreLesserForTimeBonus -= 1000;
  isTimeBonusAvailable = true;
  const engine::Screen& screen = engine::Engine::Current().screen();
  // Both coordinates are screen pixels from the middle of the screen: on a width of 1000, x is
  // drawn between 300 and 700.
  const int x = RandomGenerator().Range(static_cast<int>(0.3f * screen.width()),
                                        static_cast<int>(0.7f * screen.width()));
  const int y = RandomGenerator().Range(static_cast<int>(0.3f * screen.height()),
                                        static_cast<int>(0.7f * screen.height()));
  engine::Ref<engine::GameObject> clock =
      gameObject().scene()->Instantiate("TimeBonus", timeBonusPrefab, holder);
  timeBonus = clock;
  engine::Transform& node = clock->transform();
  node.SetSize(node.size() * GlobalVariable::scaleFactor);
  const engine::Vec3 at{static_cast<float>(x), static_cast<float>(y), 0.0f};
  node.SetPosition(at);
  GameEvent("bonus_clock", {{"state", std::string("shown")}});
  // The stay timer lives on the clock's node, so it pauses with the clock.
  Tweens()
      .Move(node, at, 0.0f)
      .SetDelay(static_cast<float>(timeBonusStayTime))
      .OnComplete([this, clock] {
        // Reached only when the clock was not tapped, since a tap kills this tween first. Flag and
        // reference are cleared together so that UpdateData can offer another clock.
        GameEvent("bonus_clock", {{"state", std::string("expired")}});
        isTimeBonusAvailable = false;
        if (engine::GameObject* c = clock.get()) {
          Tweens().Kill(c->transform());
          c->scene()->Destroy(*c);
        }
        timeBonus.Reset();
      });
}

void TimeMode::OnPointerReleased(const engine::PointerEvent& event) {
  TimeBonus* clock = ClockOf(timeBonus);
  if (currentStateOfGame != CurrentStateOfGame::kRunning || clock == nullptr ||
      !isTimeBonusAvailable || !clock->isTapped(event.position)) {
    return;
  }
  // Ends the stay timer before anything else, so a tapped clock cannot also report "expired".
  clock->RemoveAllAction();
  GameEvent("bonus_clock", {{"state", std::string("tapped")}});
  FlyClockToTimeDisplay(event.position);
  PlayOneShot("timebonusgaining");
  gameTime += 5.0f;
  UpdateTime();
  clock->gameObject().scene()->Destroy(clock->gameObject());
  // With the reference and the flag cleared, another release finds no clock and cannot add the
  // five seconds again.
  timeBonus.Reset();
  isTimeBonusAvailable = false;
}

// Builds three still copies under one parent and moves only the parent, so the trail keeps its
// shape in flight. Without a holder or a time display there is no flight, but the caller still
// adds the time.
void TimeMode::FlyClockToTimeDisplay(engine::Vec2 from) {
  engine::GameObject* holder = timeBonusIconHolder.get();
  engine::GameObject* target = timeScoreImage.get();
  if (holder == nullptr || target == nullptr)
    return;
  engine::GameObject& group = holder->AddChild("timeParent");
  group.transform().SetHasRect(false);
  group.transform().SetPosition({from.x, from.y, 0.0f});
  group.transform().SetLocalScale(group.transform().localScale() * GlobalVariable::scaleFactor);
  const engine::Vec3 origin = group.transform().position();
  struct Trail {
    float offset;  // in clock heights
    float scale;
    float alpha;
  };
  constexpr Trail kTrail[] = {{-1.05f, 0.75f, 0.35f}, {-0.49f, 0.9f, 0.65f}, {0.0f, 1.0f, 1.0f}};
  for (const Trail& t : kTrail) {
    engine::Ref<engine::GameObject> copy =
        gameObject().scene()->Instantiate("TimeBonus", timeBonusPrefab, &group);
    TimeBonus* bonus = copy->GetComponent<TimeBonus>();
    // Has to be set before the copy's first frame, when OnFirstFrame reads it.
    if (bonus != nullptr)
      bonus->isAnimatoinOn = false;
    // The leading copy stays at the group's origin with full size and opacity; the other two trail
    // it.
    if (t.offset == 0.0f)
      continue;
    const float h = bonus != nullptr ? bonus->GetSize().y : copy->transform().height();
    // The trail is laid out along y before the group turns, and the turn below then swings it
    // round as one piece. With a height of 100, the rearmost copy lies 105 from the origin and the
    // middle one 49.
    copy->transform().SetPosition({origin.x, origin.y + t.offset * h, 0.0f});
    copy->transform().SetLocalScale({t.scale, t.scale, t.scale});
    if (auto* image = copy->GetComponent<engine::Image>())
      image->color.a = t.alpha;
  }
  const engine::Vec3 to = target->transform().position();
  const float angle = GlobalVariable::GetAngle(origin.x - to.x, origin.y - to.y) + 180.0f;
  const engine::Vec3 euler = group.transform().localEulerAngles();
  // An angle that is not a finite number is skipped, leaving the group unturned, because it would
  // spoil the transform.
  if (std::isfinite(angle))
    Tweens().Rotate(group.transform(), {euler.x, euler.y, angle}, 0.01f);
  const engine::Vec3 end{to.x + target->transform().width() / 2.0f, to.y, 0.0f};
  // Constant speed rather than constant time: 900 units a second after dividing out the screen
  // scale. A distance of 1800 pixels at scale 2 takes 1800 / 2 / 900 = 1 second.
  const float seconds = (to.xy() - origin.xy()).Length() / ScaleFactor() / 900.0f;
  const engine::Ref<engine::GameObject> flying = group.ref();
  Tweens().Move(group.transform(), end, seconds).SetEase(tween::Ease::kLinear).OnComplete([flying] {
    if (engine::GameObject* g = flying.get())
      g->scene()->Destroy(*g);
  });
}

void TimeMode::OnClick_GamePauseButton() {
  // The clock is paused so that its remaining stay is kept for ResumeExtras, while the background
  // tweens are killed outright.
  TogglePause([this] {
    if (TimeBonus* clock = ClockOf(timeBonus))
      clock->Pause();
    PauseBackGround();
  });
}

void TimeMode::OnClick_GameResumeButton() {
  ResumeThroughCountdown();
}

void TimeMode::ResumeExtras() {
  if (TimeBonus* clock = ClockOf(timeBonus))
    clock->Resume();
}

void TimeMode::GameOver() {
  // Keeps the result from being handled twice if the end is reported again after the game has
  // finished.
  if (currentStateOfGame == CurrentStateOfGame::kGameOver)
    return;
  FinishGame(GameOverType::TIME, "TIME");
}

void TimeMode::PauseBackGround() {
  for (const engine::Ref<engine::Image>& ref : backGoundList) {
    // Killed tweens cannot be continued; OnFrame calls MoveBackground again in each frame once the
    // game is running.
    if (engine::Image* image = ref.get())
      Tweens().Kill(image->transform());
  }
}
