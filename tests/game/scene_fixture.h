// A fixture that builds the real game scene with silent clips for every sound the game plays
// and no pictures, so game tests run the real components headless.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/base_game_play.h"
#include "game/scene/game_scene.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/testing/harness.h"
#include "tests/game/sound_probe.h"

class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() {
    for (const char* name :
         {"button", "menu-bg", "scoreboard", "highscore", "splat1", "splat2", "splat3", "bite",
          "tiktik", "timebonusgaining", "survivals-music-1", "survivals-music-2",
          "survivals-music-3", "kids-music-1", "kids-music-2", "kids-music-3"}) {
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = name;
      clip->samples.resize(4410);
      assets.clips.push_back(clip);
    }
    // Every food picture, so the food modes have their health; nothing else is drawn.
    auto texture = std::make_shared<engine::Texture>(1, 1, engine::PixelFormat::kRgba32);
    for (int k = 1; k <= 3; ++k) {
      for (int n = 1; n <= 10; ++n)
        Food("survivals-food-" + std::to_string(k) + "-", n, texture);
      for (int n = 1; n <= 6; ++n)
        Food("kids-food-" + std::to_string(k) + "-", n, texture);
    }
  }
  void Food(const std::string& prefix, int n, const std::shared_ptr<engine::Texture>& texture) {
    assets.looseSprites.push_back(std::make_shared<engine::Sprite>(
        engine::Sprite{prefix + std::to_string(n), {1000, 420}, texture}));
  }
  void Load(Korvel::PanelId first) {
    BuildGameScene(h.scene(), assets, {.firstPanel = first});
    h.Start();
    h.Step();
  }
  // Closes whatever is open and opens `id` again, as coming back to it would.
  void Reopen(Korvel::PanelId id) {
    Controller().ClosePanel(id);
    Controller().OpenPanel(id);
    h.Step();
  }
  // Stops the game's own spawning and clock, so a test places every ant itself.
  void StopSpawning() {
    for (BaseGamePlay* mode : Modes()) {
      mode->StopAllRoutines();
      for (const auto& ant : mode->allAnts) {
        if (engine::GameObject* a = ant.get())
          a->scene()->Destroy(*a);
      }
      mode->allAnts.clear();
    }
    h.Step();
  }
  std::vector<BaseGamePlay*> Modes() {
    std::vector<BaseGamePlay*> modes;
    h.scene().Walk([&](engine::GameObject& o) {
      if (auto* m = o.GetComponent<BaseGamePlay>())
        modes.push_back(m);
      return true;
    });
    return modes;
  }
  Korvel::PanelController& Controller() { return *Korvel::PanelController::Instance(); }
  std::optional<std::string> Music() { return PlayingMusic(); }
  // Sounds asked for since the last ClearEvents, by name.
  std::vector<std::string> SoundsPlayed() const { return SoundsPlayedIn(h); }

  engine::testing::Harness h;
  SceneAssets assets;
};
