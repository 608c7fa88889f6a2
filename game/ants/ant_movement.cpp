// Where a new ant enters, where it heads, and the tween chains of its walking patterns.
#include <cmath>
#include <limits>

#include "game/ants/base_ants.h"

#include "game/shell/enum_names.h"
#include "game/shell/game_events.h"
#include "game/shell/global_variable.h"
#include "platform/engine/core/engine.h"
#include "platform/tween/tween_system.h"

namespace {

// Passed as a heading for walks that keep the ant facing down.
constexpr float kNoTurn = std::numeric_limits<float>::quiet_NaN();
// Short enough to look instant, yet still a tween on the ant's node, so killing or pausing the
// walk covers the turn too.
constexpr float kTurnSeconds = 0.01f;
constexpr float kSplitDelay = 0.1f;
constexpr float kStateStopSeconds = 1.0f;
// One zig-zag leg, as fractions of the screen width.
constexpr float kLegAcross = 0.375f;
constexpr float kLegDown = 0.313f;

struct ScreenSize {
  int w;
  int h;
};

ScreenSize ScreenPixels() {
  const engine::Screen& screen = engine::Engine::Current().screen();
  return {screen.width(), screen.height()};
}

engine::Random& Rng() {
  return engine::Engine::Current().random();
}

// Heading that faces an ant along the walk from `from` to `to`.
float HeadingOf(engine::Vec2 from, engine::Vec2 to) {
  // The vector runs backwards, from target to start, because the ant faces along its down axis and
  // the angle describes its up axis. A walk from (100, 800) straight down to (100, 0) gives (0,
  // 800), which points up.
  const engine::Vec2 u = from - to;
  return GlobalVariable::GetAngle(u.x, u.y);
}

}  // namespace

float BaseAnts::BaseWalkTime() const {
  // _speed acts as a duration here: doubling it doubles the walking time and makes the ant slower.
  // A zero divisor yields infinity or NaN, which the next line turns into 0 so that no tween gets
  // a non-finite length.
  const float t = _speed / GlobalVariable::gameSpeedVariance * GlobalVariable::SpeedFactor();
  return std::isfinite(t) ? t : 0.0f;
}

void BaseAnts::Turn(float angle) {
  // kNoTurn is NaN, so walks that pass it leave here with the rotation untouched.
  if (!std::isfinite(angle))
    return;
  const engine::Vec3 current = transform().localEulerAngles();
  tween::TweenSystem::Current().Rotate(transform(), {current.x, current.y, angle}, kTurnSeconds);
}

// The time is fixed whatever the distance, so a farther target means a faster ant. The current z
// is kept, and the turn waits for the tween's start instead of happening when the walk is queued.
void BaseAnts::WalkTo(engine::Vec2 target, float seconds, float delay, float heading,
                      std::function<void()> then) {
  // Every walk targets this ant's own node and is killed with it, so `this` stays valid.
  tween::TweenSystem::Current()
      .Move(transform(), engine::Vec3(target, transform().position().z), seconds)
      .SetEase(tween::Ease::kLinear)
      .SetDelay(delay)
      .OnStart([this, heading] { Turn(heading); })
      .OnComplete(std::move(then));
}

// Draws 0, 1, 2, 3 and 5 each fix a pattern; 4 and everything from 6 up leave the choice to
// RandomAction. The pattern is returned because currentAction matches it only on that last path.
AntAction BaseAnts::StartEntryPattern() {
  const auto [W, H] = ScreenPixels();
  engine::Random& rng = Rng();
  const int c = rng.Range(0, 15);
  // A draw of 9 is stored as period 4, while the switch below still tests the raw draw.
  actionPeriodIndex = c >= 6 ? 4 : c;
  // Half an image above the top edge, so the ant starts just out of sight: a screen height of 1000
  // and an image height of 80 give 1040.
  const float topY = static_cast<float>(H) + imageHeight * 0.5f;
  const auto place = [this](engine::Vec2 p) {
    transform().SetPosition(engine::Vec3(p, transform().position().z));
  };
  switch (c) {
    case 0:
      place({W * 0.125f + rng.Range(0.0f, W * 0.75f), topY});
      // This walk goes straight down from the entry point and never reads destination, so none is
      // drawn.
      stateMoveAction();
      return AntAction::stateAction;
    case 1:
      // Starts between 0.1 and 0.6 of the width, leaving room for the first leg of 0.375 to the
      // right: on an 800 pixel screen, 80 to 480 becomes 380 to 780.
      place({W * 0.1f + rng.Range(0.0f, W - W * 0.5f), topY});
      GenerateDestination();
      triangleMoveAction(false);
      return AntAction::triangleAction;
    case 2:
    case 3: {
      // The rect's width in canvas units, not scaled to pixels.
      const float rw = transform().width();
      place({rw + static_cast<float>(rng.Range(0, static_cast<int>(W - rw))), topY});
      GenerateDestination();
      if (c == 2) {
        centerAndSplit();
        return AntAction::centerAction;
      }
      destinationBaseAction();
      return AntAction::destinationBase;
    }
    case 5: {
      place(GeneratePosition());
      GenerateDestination();
      // The meeting point keeps at least a quarter of the screen away from the left and bottom
      // edges; a width of 800 gives 200 plus a draw bounded by 600.
      const float meetX = static_cast<float>(rng.Range(0, 3 * W / 4) + W / 4);
      const float meetY = static_cast<float>(rng.Range(0, 3 * H / 4) + H / 4);
      togatherAtPointAndSplit({meetX, meetY});
      return AntAction::togatherAtPoint;
    }
    default:
      RandomAction();
      return currentAction;
  }
}

void BaseAnts::SetPosAndGenerateMovement() {
  const AntAction pattern = StartEntryPattern();
  if (GameEventsOn()) {
    // Read after the pattern has placed the ant, so the event carries the entry point.
    const engine::Vec3 at = transform().position();
    GameEvent("ant_spawned", {{"kind", std::string(EnumName(_type))},
                              {"look", std::string(look_)},
                              {"pattern", std::string(EnumName(pattern))},
                              {"x", static_cast<double>(at.x)},
                              {"y", static_cast<double>(at.y)}});
  }
}

void BaseAnts::RandomAction() {
  // Must come first: GeneratePosition also sets currentAction, which the switch reads, and the
  // walks measure from the position set here.
  transform().SetPosition(engine::Vec3(GeneratePosition(), transform().position().z));
  GenerateMovingSpeed();
  switch (currentAction) {
    case AntAction::destinationBase:
      destinationBaseAction();
      break;
    case AntAction::triangleAction:
      triangleMoveAction(false);
      break;
    case AntAction::centerAction:
      centerAndSplit();
      break;
    case AntAction::stateAction:
      stateMoveAction();
      break;
    // GeneratePosition never chooses these two, so there is no walk to start.
    case AntAction::togatherAtPoint:
    case AntAction::waveAction:
      break;
  }
}

engine::Vec2 BaseAnts::GeneratePosition() {
  const auto [W, H] = ScreenPixels();
  engine::Random& rng = Rng();
  const float w = imageWidth;
  const float h = imageHeight;
  const float x = rng.Range(0.0f, w + W) - w;
  // With a width of 800 and an image width of 100, x is drawn from -100 to 800; below 50 the ant
  // enters from the left, above 750 from the right. The left band is therefore three times as
  // wide.
  if (x < w * 0.5f || x > W - w * 0.5f) {
    currentAction = AntAction::destinationBase;
    const float sideX = x < w * 0.5f ? -w : W + w * 0.5f;
    const float halfH = static_cast<float>(H / 2);
    // Side entries start in the upper half or slightly above it: a height of 1000 and an image
    // height of 80 give 500 to 1040.
    return {sideX, rng.Range(0.0f, h * 0.5f + halfH) + halfH};
  }
  const float topY = static_cast<float>(H) + h * 0.5f;
  const int e = rng.Range(0, 100);
  // In any six consecutive values, three are even and stop midway, one is an odd multiple of three
  // and goes through the centre, and two zig-zag. For example, 9 picks the centre and 7 the
  // zig-zag.
  if (e % 2 == 0) {
    currentAction = AntAction::stateAction;
    return {W * 0.125f + static_cast<float>(rng.Range(0, static_cast<int>(W * 0.75f))), topY};
  }
  if (e % 3 == 0) {
    currentAction = AntAction::centerAction;
    return {x, topY};
  }
  currentAction = AntAction::triangleAction;
  // A narrow band left of the middle, 220 to 320 on a width of 800, because the first zig-zag leg
  // goes right.
  return {W * 0.275f + static_cast<float>(rng.Range(0, static_cast<int>(W * 0.125f))), topY};
}

void BaseAnts::GenerateDestination() {
  const int W = ScreenPixels().w;
  const float x = W * 0.125f + Rng().Range(0.0f, W * 0.75f);
  // The height is cut to a whole number before halving and again after: 81.9 becomes 81, then 40.
  // The target lies that far below the bottom edge.
  const int halfHeight = static_cast<int>(static_cast<int>(imageHeight) * 0.5f);
  destination = {x, -static_cast<float>(halfHeight)};
}

// Draws a fresh destination and leaves _speed alone.
void BaseAnts::GenerateMovingSpeed() {
  const int W = ScreenPixels().w;
  destination = {W * 0.125f + Rng().Range(0.0f, W * 0.75f), -imageHeight * 0.5f};
}

// destination must be set beforehand, by GenerateDestination or GenerateMovingSpeed.
void BaseAnts::destinationBaseAction() {
  const engine::Vec2 from = transform().position().xy();
  WalkTo(destination, BaseWalkTime(), 0.0f, HeadingOf(from, destination),
         [this] { AntLifeEnded(AntKilledType::CrossBaseLine); });
}

void BaseAnts::stateMoveAction() {
  const int H = ScreenPixels().h;
  const engine::Vec2 start = transform().position().xy();
  // The stop lies a quarter to three quarters of the screen height below the start: from 1040 on a
  // height of 1000, between 790 and 290.
  const float stopY =
      start.y - static_cast<float>(H / 4) - static_cast<float>(Rng().Range(0, H / 2));
  // Computed once and shared by both halves, so a change of game speed during the stop does not
  // affect the second half.
  const float t = BaseWalkTime();
  const engine::Vec2 exit{start.x, -imageHeight * 0.5f};
  WalkTo({start.x, stopY}, t * 0.5f, 0.0f, kNoTurn, [this, t, exit] {
    WalkTo(exit, t * 0.5f, kStateStopSeconds, kNoTurn,
           [this] { AntLifeEnded(AntKilledType::CrossBaseLine); });
  });
}

void BaseAnts::triangleMoveAction(bool isActionBack) {
  const engine::Vec2 from = transform().position().xy();
  // The only way out of the zig-zag: each finished leg starts its mirror image until one ends at
  // or below the bottom edge. From 1040 on an 800 pixel width, legs of 250.4 down end the walk
  // after five.
  if (from.y <= 0.0f) {
    AntLifeEnded(AntKilledType::CrossBaseLine);
    return;
  }
  const int W = ScreenPixels().w;
  const float across = (isActionBack ? -kLegAcross : kLegAcross) * W;
  const engine::Vec2 leg{across, -kLegDown * W};
  const float heading = GlobalVariable::GetAngle(-leg.x, -leg.y);
  WalkTo(from + leg, BaseWalkTime() / 6.0f, 0.0f, heading,
         [this, isActionBack] { triangleMoveAction(!isActionBack); });
}

void BaseAnts::centerAndSplit() {
  const auto [W, H] = ScreenPixels();
  togatherAtPointAndSplit({static_cast<float>(W / 2), static_cast<float>(H / 2)});
}

// Each leg takes the full walking time, so the trip lasts twice that plus the short delay. The
// centre and time are captured now, but destination is read on arrival, so changing it before then
// redirects the second leg.
void BaseAnts::togatherAtPointAndSplit(engine::Vec2 center) {
  const engine::Vec2 from = transform().position().xy();
  const float t = BaseWalkTime();
  WalkTo(center, t, 0.0f, HeadingOf(from, center), [this, center, t] {
    WalkTo(destination, t, kSplitDelay, HeadingOf(center, destination),
           [this] { AntLifeEnded(AntKilledType::CrossBaseLine); });
  });
}

// Walks from wherever the ant stands to a point outside one of the four edges, so the caller
// places it first. Reaching that point counts as leaving by the base line and uses the same
// callback.
void BaseAnts::MenuDestinationBaseAction() {
  const auto [W, H] = ScreenPixels();
  engine::Random& rng = Rng();
  engine::Vec2 target;
  switch (rng.Range(0, 4)) {
    case 0:
      target = {-W * 1.1f, static_cast<float>(rng.Range(0, H))};
      break;
    case 1:
      target = {W * 1.1f, static_cast<float>(rng.Range(0, H))};
      break;
    case 2:
      target = {static_cast<float>(rng.Range(0, W)), H * 1.1f};
      break;
    default:
      target = {static_cast<float>(rng.Range(0, W)), -H * 1.02f};
      break;
  }
  const engine::Vec2 from = transform().position().xy();
  if (GameEventsOn()) {
    GameEvent("ant_spawned", {{"kind", std::string(EnumName(_type))},
                              {"look", std::string(look_)},
                              {"pattern", std::string("menu")},
                              {"x", static_cast<double>(from.x)},
                              {"y", static_cast<double>(from.y)}});
  }
  WalkTo(target, BaseWalkTime() * 0.7f, 0.0f, HeadingOf(from, target),
         [this] { AntLifeEnded(AntKilledType::CrossBaseLine); });
}
