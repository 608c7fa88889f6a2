// A seeded random player for the real scene: presses anywhere, on the buttons that would take
// a press and on live ants, several fingers at once, the back key and new screen sizes, in
// moods that change every few seconds (exploring the menus, playing, idling, mashing). It
// keeps the last inputs as text so a failure can be replayed by seed and frame.
#pragma once

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/ants/base_ants.h"
#include "game/gameplay/base_game_play.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/core/random.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/pointer_router.h"
#include "platform/testing/harness.h"

namespace random_play {

class RandomPlayer {
 public:
  explicit RandomPlayer(std::uint64_t seed) : random_(seed) {}

  // Queues this frame's input; `frame` counts frames over every launch.
  void BeforeFrame(engine::testing::Harness& h, long frame) {
    h_ = &h;
    frame_ = frame;
    ReleaseDue();
    const double now = Now();
    const bool in_game = InGame();
    if (now >= mood_until_ || in_game != in_game_)
      NextMood(now, in_game);
    in_game_ = in_game;
    while (now >= next_action_) {
      Act();
      next_action_ += Interval();
    }
  }

  // A new launch: pointers held in the old one are gone with it.
  void Relaunched(engine::testing::Harness& h) {
    held_.clear();
    h_ = &h;
    Note("relaunch after quit");
    mood_until_ = next_action_ = 0.0;
  }

  // The last inputs, oldest first, one a line.
  std::string Recent() const {
    std::string text;
    for (const std::string& line : recent_)
      text += "  " + line + "\n";
    return text;
  }

 private:
  enum class Mood { kExplore, kPlay, kIdle, kMash };
  enum Action { kButton, kAnt, kAnywhere, kFingers, kBack, kResize };

  struct Held {
    long releaseFrame;
    engine::Vec2 releaseAt;
  };
  struct Target {
    engine::Vec2 at;
    std::string name;
  };

  // The clock of the running launch; moods and actions follow it.
  double Now() const { return h_->now(); }

  // A child who has just come to a game mostly plays it; in the menus it mostly explores.
  void NextMood(double now, bool in_game) {
    const int pick = random_.Range(0, 100);
    mood_ = pick < (in_game ? 10 : 60)   ? Mood::kExplore
            : pick < (in_game ? 80 : 75) ? Mood::kPlay
            : pick < 95                  ? Mood::kIdle
                                         : Mood::kMash;
    const double seconds = mood_ == Mood::kExplore ? random_.Range(5.0f, 40.0f)
                           : mood_ == Mood::kPlay  ? random_.Range(10.0f, 90.0f)
                           : mood_ == Mood::kIdle  ? random_.Range(5.0f, 60.0f)
                                                   : random_.Range(1.0f, 5.0f);
    mood_until_ = now + seconds;
    next_action_ = now + Interval();
  }

  double Interval() {
    switch (mood_) {
      case Mood::kExplore:
        return random_.Range(0.2f, 1.5f);
      case Mood::kPlay:
        return random_.Range(0.05f, 0.6f);
      case Mood::kIdle:
        return random_.Range(3.0f, 20.0f);
      case Mood::kMash:
        return random_.Range(0.0f, 0.08f);
    }
    return 1.0;
  }

  void Act() {
    // A playing child goes back to its paused game after a moment.
    if (mood_ == Mood::kPlay && random_.Range(0, 10) == 0) {
      std::vector<Target> resume = Buttons();
      std::erase_if(resume, [](const Target& t) { return t.name != "ButtonResume"; });
      if (!resume.empty()) {
        PressOn(resume, "button");
        return;
      }
    }
    // Weights of button, ant, anywhere, fingers, back, resize. A playing child keeps off the
    // buttons, so games run to their end; the back key is rare, as on the home screen it quits.
    static const std::map<Mood, std::vector<int>> kWeights = {
        {Mood::kExplore, {60, 8, 14, 5, 3, 4}},
        {Mood::kPlay, {0, 75, 10, 12, 0, 1}},
        {Mood::kIdle, {0, 0, 0, 0, 0, 1}},
        {Mood::kMash, {25, 25, 25, 20, 4, 1}}};
    const std::vector<int>& weights = kWeights.at(mood_);
    int total = 0;
    for (int w : weights)
      total += w;
    int pick = random_.Range(0, total);
    int action = 0;
    while (pick >= weights[action])
      pick -= weights[action++];
    switch (action) {
      case kButton:
        PressOn(Buttons(), "button");
        break;
      case kAnt:
        PressOn(Ants(), "ant");
        break;
      case kAnywhere:
        PressAnywhere();
        break;
      case kFingers:
        for (int n = random_.Range(2, 6); n > 0; --n) {
          const int kind = random_.Range(0, 3);
          if (kind == 0)
            PressOn(Ants(), "ant");
          else if (kind == 1 && mood_ != Mood::kPlay)
            PressOn(Buttons(), "button");
          else
            PressAnywhere();
        }
        break;
      case kBack:
        h_->PressKey(engine::Key::kBack);
        Note("back key");
        break;
      case kResize:
        Resize();
        break;
    }
  }

  // Whether one of the three game panels is open.
  static bool InGame() {
    if (const Korvel::PanelController* controller = Korvel::PanelController::Instance()) {
      for (const auto& ref : controller->basePanels) {
        if (dynamic_cast<const BaseGamePlay*>(ref.get()) != nullptr &&
            ref->gameObject().activeInHierarchy()) {
          return true;
        }
      }
    }
    return false;
  }

  engine::Screen& screen() const { return h_->engine().screen(); }

  bool OnScreen(engine::Vec2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(screen().width()) &&
           p.y < static_cast<float>(screen().height());
  }

  // The buttons a press at their centre would reach now.
  std::vector<Target> Buttons() const {
    std::vector<Target> found;
    engine::Scene& scene = h_->scene();
    scene.Walk([&](engine::GameObject& o) {
      if (!o.activeSelf())
        return false;
      const engine::Button* button = o.GetComponent<engine::Button>();
      if (button == nullptr || !button->IsInteractable())
        return true;
      const engine::Transform& t = o.transform();
      const engine::Vec2 size = t.size();
      const engine::Vec2 pivot = t.pivot();
      const engine::Vec2 centre =
          t.localToWorld().Apply({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f}).xy();
      if (OnScreen(centre) && engine::PointerRouter::HandlerAt(scene, centre) == &o)
        found.push_back({centre, o.name()});
      return true;
    });
    return found;
  }

  bool OnButton(engine::Vec2 at) const {
    const engine::GameObject* handler = engine::PointerRouter::HandlerAt(h_->scene(), at);
    return handler != nullptr && handler->GetComponent<engine::Button>() != nullptr;
  }

  // The walking ants a press would reach, not those under the top bar's buttons.
  std::vector<Target> Ants() const {
    std::vector<Target> found;
    h_->scene().Walk([&](engine::GameObject& o) {
      if (!o.activeSelf())
        return false;
      const BaseAnts* ant = o.GetComponent<BaseAnts>();
      if (ant != nullptr && ant->currentAntState == AntState::kAntWalking) {
        const engine::Vec2 at = o.transform().position().xy();
        if (OnScreen(at) && !OnButton(at))
          found.push_back({at, o.name()});
      }
      return true;
    });
    return found;
  }

  // A press on one of `targets`, let go over it a moment later (now and then dragged off).
  void PressOn(const std::vector<Target>& targets, const char* kind) {
    if (targets.empty()) {
      PressAnywhere();
      return;
    }
    const Target& target = targets[random_.Range(0, static_cast<int>(targets.size()))];
    const float jitter = std::string_view(kind) == "ant" ? 20.0f : 4.0f;
    const engine::Vec2 at =
        target.at + engine::Vec2{random_.Range(-jitter, jitter), random_.Range(-jitter, jitter)};
    const engine::Vec2 off = random_.Range(0, 10) == 0 ? RandomPoint() : at;
    Press(at, random_.Range(1, 12), off, std::string(kind) + " " + target.name);
  }

  void PressAnywhere() {
    const engine::Vec2 at = RandomPoint();
    const engine::Vec2 to = random_.Range(0, 3) == 0 ? RandomPoint() : at;
    Press(at, random_.Range(1, 90), to, "anywhere");
  }

  engine::Vec2 RandomPoint() {
    return {random_.Range(0.0f, static_cast<float>(screen().width() - 1)),
            random_.Range(0.0f, static_cast<float>(screen().height() - 1))};
  }

  void Press(engine::Vec2 at, int hold_frames, engine::Vec2 release_at, const std::string& what) {
    std::vector<int> free;
    for (int id = 0; id < 10; ++id) {
      if (!held_.contains(id))
        free.push_back(id);
    }
    if (free.empty())
      return;
    const int id = free[random_.Range(0, static_cast<int>(free.size()))];
    h_->Press(at, id);
    held_[id] = {frame_ + hold_frames, release_at};
    char text[160];
    std::snprintf(text, sizeof text,
                  "press #%d (%.0f, %.0f) %s, release after %d frames at "
                  "(%.0f, %.0f)",
                  id, at.x, at.y, what.c_str(), hold_frames, release_at.x, release_at.y);
    Note(text);
  }

  void ReleaseDue() {
    for (auto it = held_.begin(); it != held_.end();) {
      if (it->second.releaseFrame <= frame_) {
        h_->Release(it->second.releaseAt, it->first);
        it = held_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Phones, tablets, desktop windows of both orientations, and odd sizes in between.
  void Resize() {
    static constexpr int kSizes[][2] = {{1080, 1920}, {540, 960},   {720, 1280}, {1440, 3040},
                                        {1920, 1080}, {2560, 1440}, {800, 800},  {320, 480}};
    int w = 0;
    int height = 0;
    if (random_.Range(0, 3) == 0) {
      w = random_.Range(200, 2600);
      height = random_.Range(200, 2600);
    } else {
      const auto& size = kSizes[random_.Range(0, 8)];
      w = size[0];
      height = size[1];
    }
    screen().SetSize(w, height);
    Note("screen " + std::to_string(w) + " x " + std::to_string(height));
  }

  void Note(const std::string& what) {
    char head[48];
    std::snprintf(head, sizeof head, "frame %ld t=%.3f: ", frame_, h_->now());
    recent_.push_back(head + what);
    if (recent_.size() > 40)
      recent_.pop_front();
  }

  engine::Random random_;
  engine::testing::Harness* h_ = nullptr;
  long frame_ = 0;
  Mood mood_ = Mood::kExplore;
  bool in_game_ = false;
  double mood_until_ = 0.0;
  double next_action_ = 0.0;
  std::map<int, Held> held_;
  std::deque<std::string> recent_;
};

}  // namespace random_play
