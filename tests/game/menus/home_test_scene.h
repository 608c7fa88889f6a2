// A small scene for the home, settings and credits tests: the canvas with its panel controller,
// the real home panel, settings panel and credits pop-up, and a plain stand-in for the mode
// chooser. The audio manager has silent clips for every sound these screens play.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/menus/home_panel.h"
#include "game/scene/front_panels.h"
#include "game/scene/player_panels.h"
#include "game/shell/base_panel.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/ui/button.h"
#include "platform/testing/harness.h"
#include "tests/game/gate_answer.h"
#include "tests/game/sound_probe.h"

class FrontSceneTest : public ::testing::Test {
 protected:
  FrontSceneTest() {
    auto& audio = h.CreateObject("AudioManager").AddComponent<AudioManager>();
    for (const char* name : {"button", "menu-bg", "splat1", "splat2", "splat3"}) {
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = name;
      clip->samples.resize(4410);
      audio.sounds.push_back({name, clip, {}});
    }
  }

  void Load(Korvel::PanelId first, const HomeLinks& links = {}) {
    engine::GameObject& canvas = h.CreateCanvas();
    canvas.AddComponent<Korvel::PanelController>().canvas = canvas.ref();
    BuildHomePanel(canvas, assets, links).SetActive(first == Korvel::PanelId::HomePanel);
    BuildSettingPanel(canvas, assets).SetActive(first == Korvel::PanelId::SettingPanel);
    BuildCreditPopUp(canvas, assets).SetActive(false);
    engine::GameObject& modes = canvas.AddChild("ModesStub");
    modes.AddComponent<Korvel::BasePanel>().panelId = Korvel::PanelId::ModesPanel;
    modes.SetActive(false);
    BuildGrownUpGate(canvas, assets);
    h.Start();
    h.Step();
  }

  Korvel::PanelController& Controller() { return *Korvel::PanelController::Instance(); }
  bool Open(Korvel::PanelId id) { return Controller().IsPanelOpen(id); }
  engine::GameObject& Named(std::string_view name) {
    engine::GameObject* o = h.scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Finds `name` below `panel`, so the two back buttons are told apart.
  engine::GameObject& In(std::string_view panel, std::string_view name) {
    engine::GameObject* o = Named(panel).FindChild(name);
    EXPECT_NE(o, nullptr) << panel << "/" << name;
    return *o;
  }
  void Click(std::string_view panel, std::string_view name) {
    In(panel, name).GetComponent<engine::Button>()->Click();
  }
  HomePanel& Home() { return *Named("HomePanel").GetComponent<HomePanel>(); }
  std::optional<std::string> Music() { return PlayingMusic(); }
  std::vector<std::string> SoundsPlayed(std::string_view op_prefix = "Play") const {
    return SoundsPlayedIn(h, op_prefix);
  }
  const std::vector<std::string>& Opened() {
    return static_cast<engine::RecordingUrlOpener&>(h.engine().application().urlOpener()).opened();
  }
  // One fade to black or from it, and the frame that acts on its end.
  void Fade() { h.StepSeconds(0.3 + 2.0 / 60); }

  engine::testing::Harness h;
  SceneAssets assets;
};
