// The autoplay player.
#include "app/autoplay.h"

#include <algorithm>
#include <cmath>

#include "game/ants/base_ants.h"
#include "game/gameplay/base_game_play.h"
#include "game/gameplay/time_bonus.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/pointer_router.h"

namespace app {

namespace {

// Where a menu screen's way onwards is, by the panel's object name.
struct MenuStep {
  const char* panel;
  const char* button;
};
constexpr MenuStep kMenuSteps[] = {
    {"HouseAd", "btn-ad-close"},      {"PausePanel", "ButtonResume"},
    {"HomePanel", "ButtonModes"},     {"ModesPanel", "ButtonTimeMode"},
    {"SelectionPage", "ButtonStart"}, {"GameOverPanel", "ButtonPlayAgain"},
};

bool OnScreen(engine::Vec2 p, const engine::Screen& screen) {
  return p.x > 0 && p.y > 0 && p.x < screen.width() && p.y < screen.height();
}

// A child keeps its finger off the buttons while it plays.
bool OnFreeGround(engine::Engine& engine, engine::Vec2 p) {
  const engine::GameObject* handler = engine::PointerRouter::HandlerAt(engine.scene(), p);
  return handler == nullptr || handler->GetComponent<engine::Button>() == nullptr;
}

}  // namespace

Autoplay::Autoplay(float skill, std::uint64_t seed)
    : skill_(std::clamp(skill, 0.0f, 1.0f)), random_(seed ^ 0x9e3779b97f4a7c15ull) {}

std::vector<Autoplay::Target> Autoplay::FindTargets(engine::Engine& engine) const {
  std::vector<Target> targets;
  const engine::Screen& screen = engine.screen();
  engine.scene().Walk([&](engine::GameObject& object) {
    if (!object.activeSelf())
      return false;
    if (const auto* ant = object.GetComponent<BaseAnts>();
        ant != nullptr && ant->currentAntState == AntState::kAntWalking && ant->Health_() > 0) {
      const engine::Vec2 p = object.transform().position().xy();
      if (OnScreen(p, screen))
        targets.push_back({ant, p, true});
    }
    if (const auto* clock = object.GetComponent<TimeBonus>();
        clock != nullptr && clock->isAnimatoinOn) {
      targets.push_back({clock, object.transform().position().xy(), false});
    }
    return true;
  });
  return targets;
}

// The first object of that name that is active, or null.
engine::GameObject* FindActive(engine::Engine& engine, std::string_view name) {
  engine::GameObject* found = nullptr;
  engine.scene().Walk([&](engine::GameObject& o) {
    if (found != nullptr || !o.activeSelf())
      return false;
    if (o.name() == name)
      found = &o;
    return found == nullptr;
  });
  return found;
}

std::optional<engine::Vec2> Autoplay::MenuButton(engine::Engine& engine) {
  for (const MenuStep& step : kMenuSteps) {
    engine::GameObject* panel = FindActive(engine, step.panel);
    if (panel == nullptr)
      continue;
    // On the mode chooser the player picks any of the three modes.
    const char* name = step.button;
    if (std::string_view(step.panel) == "ModesPanel") {
      static constexpr const char* kModes[] = {"ButtonTimeMode", "ButtonSurvivalMode",
                                               "ButtonKidMode"};
      name = kModes[random_.Range(0, 3)];
    } else if (std::string_view(step.panel) == "GameOverPanel" && random_.Range(0, 2) == 0) {
      // Now and then back to the menus instead of another game of the same mode.
      name = "ButtonMainMenu";
    }
    if (engine::GameObject* button = panel->FindChild(name);
        button != nullptr && button->activeInHierarchy()) {
      return button->transform().position().xy();
    }
  }
  return std::nullopt;
}

void Autoplay::Press(engine::Engine& engine, engine::Vec2 at) {
  engine.input().QueuePointerDown(0, at);
  pressed_at_ = at;
  release_pending_ = true;
}

void Autoplay::BeforeFrame(engine::Engine& engine) {
  if (release_pending_) {
    engine.input().QueuePointerUp(0, pressed_at_);
    release_pending_ = false;
  }
  const double now = engine.time().time();
  std::vector<Target> targets = FindTargets(engine);
  const double dt = engine.time().deltaTimeExact() > 0 ? engine.time().deltaTimeExact() : 1.0 / 60;
  if (now >= next_action_) {
    const float reaction = engine::Lerp(0.9f, 0.12f, skill_) * random_.Range(0.7f, 1.3f);
    const std::optional<engine::Vec2> button = MenuButton(engine);
    if (button &&
        (FindActive(engine, "PausePanel") != nullptr || FindActive(engine, "HouseAd") != nullptr)) {
      Press(engine, *button);
      next_action_ = now + 1.0;
      last_targets_ = std::move(targets);
      return;
    }
    // Ants under a button are left alone. Checked only when about to press: a hit test per ant
    // every frame would cost the player more than the whole game.
    std::vector<Target> reachable = targets;
    std::erase_if(reachable, [&engine](const Target& t) {
      return t.ant && !OnFreeGround(engine, t.position);
    });
    if (!reachable.empty()) {
      const Target& target =
          reachable[static_cast<std::size_t>(random_.Range(0, static_cast<int>(reachable.size())))];
      // Aim where the target will be, from how far it moved in the last frame.
      engine::Vec2 velocity{};
      for (const Target& before : last_targets_) {
        if (before.id == target.id)
          velocity = (target.position - before.position) * (1.0f / dt);
      }
      const float miss = engine::Lerp(140.0f, 8.0f, skill_);
      const engine::Vec2 aim = target.position + velocity * (skill_ * 0.05f) +
                               engine::Vec2{random_.Range(-miss, miss), random_.Range(-miss, miss)};
      // A press that would land on a button is held back: a child aims at the ants.
      const engine::GameObject* under = engine::PointerRouter::HandlerAt(engine.scene(), aim);
      if (under == nullptr || under->GetComponent<engine::Button>() == nullptr)
        Press(engine, aim);
      next_action_ = now + reaction;
    } else if (button) {
      Press(engine, *button);
      next_action_ = now + 1.5;
    } else {
      next_action_ = now + 0.2;
    }
  }
  last_targets_ = std::move(targets);
}

}  // namespace app
