// Watches the real game scene frame by frame during random play: names the screens the player
// sees, counts how often each is reached, and checks the invariants every frame must keep.
#pragma once

#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "game/gameplay/base_game_play.h"
#include "game/shell/enum_names.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/core/log.h"
#include "platform/sdk/ads/ad_card.h"
#include "platform/sdk/games/leaderboard_overlay.h"
#include "platform/testing/harness.h"

namespace random_play {

// Every screen the player can reach, by the name the counts use.
inline const std::vector<std::string>& AllViews() {
  static const std::vector<std::string> views = {
      "HomePanel",    "SettingPanel", "Credit", "ModesPanel",    "SelectionPanel", "TimeModePanel",
      "SurvivalMode", "KidMode",      "Pause",  "GameOverPanel", "Leaderboard",    "Ad"};
  return views;
}

class SceneWatch {
 public:
  explicit SceneWatch(engine::testing::Harness& h) : h_(h) {
    sink_ = h_.log().AddSink([this](const engine::LogLine& line) {
      if (line.level == engine::LogLevel::kInfo)
        return;
      const std::lock_guard lock(mutex_);
      unread_.push_back(line);
    });
  }
  SceneWatch(const SceneWatch&) = delete;
  SceneWatch& operator=(const SceneWatch&) = delete;
  ~SceneWatch() { h_.log().RemoveSink(sink_); }

  // The screens on show now.
  std::set<std::string> Views() const {
    std::set<std::string> views;
    const Korvel::PanelController* controller = Korvel::PanelController::Instance();
    if (controller != nullptr) {
      for (const auto& ref : controller->basePanels) {
        const Korvel::BasePanel* panel = ref.get();
        if (panel != nullptr && panel->gameObject().activeInHierarchy())
          views.insert(std::string(EnumName(panel->panelId)));
      }
    }
    for (const BaseGamePlay* mode : Modes()) {
      const engine::GameObject* pause = mode->PausePanel.get();
      if (pause != nullptr && pause->activeInHierarchy())
        views.insert("Pause");
    }
    engine::Scene& scene = h_.scene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
      const engine::GameObject& root = *scene.root(i);
      if (root.destroyed())
        continue;
      if (root.name() == games::LeaderboardOverlay::kObjectName)
        views.insert("Leaderboard");
      if (root.name() == ads::kCardObjectName)
        views.insert("Ad");
    }
    return views;
  }

  // Counts the screens that came into view since the last call; returns those on show.
  std::set<std::string> CountVisits(std::map<std::string, int>& visits) {
    std::set<std::string> now = Views();
    for (const std::string& view : now) {
      if (!shown_.contains(view))
        ++visits[view];
    }
    shown_ = now;
    return now;
  }

  // The first invariant the frame just drawn breaks, or an empty text.
  std::string Check() {
    for (const auto& check :
         {&SceneWatch::CheckPanels, &SceneWatch::CheckAntsOfLeftGames, &SceneWatch::CheckScores,
          &SceneWatch::CheckTransforms, &SceneWatch::CheckLog}) {
      std::string broken = (this->*check)();
      if (!broken.empty())
        return broken;
    }
    return {};
  }

 private:
  std::vector<BaseGamePlay*> Modes() const {
    std::vector<BaseGamePlay*> modes;
    if (const Korvel::PanelController* controller = Korvel::PanelController::Instance()) {
      for (const auto& ref : controller->basePanels) {
        if (auto* mode = dynamic_cast<BaseGamePlay*>(ref.get()))
          modes.push_back(mode);
      }
    }
    return modes;
  }

  // One full-screen panel at a time; the credits are a pop-up over the settings. Panels switch
  // inside one callback (close, then open), so no frame ever sees two or none.
  std::string CheckPanels() {
    const Korvel::PanelController* controller = Korvel::PanelController::Instance();
    if (controller == nullptr)
      return "the panel controller is gone";
    std::vector<std::string> open;
    bool credits = false;
    bool settings = false;
    for (const auto& ref : controller->basePanels) {
      const Korvel::BasePanel* panel = ref.get();
      if (panel == nullptr || !panel->gameObject().activeInHierarchy())
        continue;
      credits |= panel->panelId == Korvel::PanelId::Credit;
      settings |= panel->panelId == Korvel::PanelId::SettingPanel;
      if (panel->panelId != Korvel::PanelId::Credit)
        open.push_back(std::string(EnumName(panel->panelId)));
    }
    if (open.size() != 1) {
      std::string names;
      for (const std::string& n : open)
        names += " " + n;
      return std::to_string(open.size()) + " full-screen panels are open:" + names;
    }
    if (credits && !settings)
      return "the credits pop-up is open over " + open.front();
    return {};
  }

  // A game that was left keeps no ant: neither in its list nor under its ant holder, where it
  // would walk again in the next game without being tappable.
  std::string CheckAntsOfLeftGames() {
    for (const BaseGamePlay* mode : Modes()) {
      if (mode->gameObject().activeInHierarchy())
        continue;
      const std::string name(EnumName(mode->panelId));
      if (!mode->allAnts.empty())
        return name + " was left with " + std::to_string(mode->allAnts.size()) +
               " ants in its list";
      if (const engine::GameObject* holder = mode->AllAntHolder.get()) {
        for (std::size_t i = 0; i < holder->childCount(); ++i) {
          if (!holder->child(i)->destroyed())
            return name + " was left with the ant " + holder->child(i)->name() + " on its field";
        }
      }
    }
    return {};
  }

  // A game is one activation of its panel; a reload is a new activation, so a new game.
  std::string CheckScores() {
    for (const BaseGamePlay* mode : Modes()) {
      if (!mode->gameObject().activeInHierarchy())
        continue;
      Score& last = scores_[mode];
      if (last.activation == mode->activationCount() && mode->totalPoint < last.points) {
        return std::string(EnumName(mode->panelId)) + ": the score fell from " +
               std::to_string(last.points) + " to " + std::to_string(mode->totalPoint);
      }
      last = {mode->activationCount(), mode->totalPoint};
    }
    return {};
  }

  std::string CheckTransforms() {
    std::string broken;
    const auto finite = [](engine::Vec3 v) {
      return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    const auto finite2 = [](engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    Walk([&](const engine::GameObject& o) {
      const engine::Transform& t = o.transform();
      const char* what = nullptr;
      if (!finite(t.localPosition()))
        what = "local position";
      else if (!finite(t.localEulerAngles()))
        what = "rotation";
      else if (!finite(t.localScale()))
        what = "scale";
      else if (!finite2(t.size()) || !finite2(t.sizeDelta()))
        what = "rect size";
      else if (!finite2(t.anchoredPosition()) || !finite2(t.anchorMin()) ||
               !finite2(t.anchorMax()) || !finite2(t.pivot()))
        what = "rect placement";
      else if (!finite(t.position()))
        what = "world position";
      if (what != nullptr && broken.empty())
        broken = Path(o) + " has a non-finite " + what;
    });
    return broken;
  }

  std::string CheckLog() {
    std::vector<engine::LogLine> lines;
    {
      const std::lock_guard lock(mutex_);
      lines.swap(unread_);
    }
    // The headless scene logs no warning in play, so every one is news.
    if (lines.empty())
      return {};
    const engine::LogLine& line = lines.front();
    return "the log says [" + std::string(engine::LogLevelName(line.level)) + "] " + line.text;
  }

  // Every object of the scene, inactive ones included.
  template <class Visit>
  void Walk(const Visit& visit) const {
    std::vector<const engine::GameObject*> stack;
    engine::Scene& scene = h_.scene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i)
      stack.push_back(scene.root(i));
    while (!stack.empty()) {
      const engine::GameObject* o = stack.back();
      stack.pop_back();
      visit(*o);
      for (std::size_t i = 0; i < o->childCount(); ++i)
        stack.push_back(o->child(i));
    }
  }

  static std::string Path(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::GameObject* p = o.parent(); p != nullptr; p = p->parent())
      path = p->name() + "/" + path;
    return path;
  }

  struct Score {
    unsigned activation = 0;
    int points = 0;
  };

  engine::testing::Harness& h_;
  int sink_ = 0;
  std::mutex mutex_;
  std::vector<engine::LogLine> unread_;
  std::map<const BaseGamePlay*, Score> scores_;
  std::set<std::string> shown_;
};

}  // namespace random_play
