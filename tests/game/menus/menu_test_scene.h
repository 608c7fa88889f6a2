// A small scene for the menu tests: the canvas with its panel controller, the real mode
// chooser and selection page with named stand-in art, and plain panels for the screens they
// open. The audio manager has silent "button" and "menu-bg" clips.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/menus/select_elements.h"
#include "game/scene/menu_panels.h"
#include "game/shell/base_panel.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/ui/image.h"
#include "platform/testing/harness.h"
#include "tests/game/sound_probe.h"

class MenuSceneTest : public ::testing::Test {
 protected:
  MenuSceneTest() {
    for (const char* mode : {"survivals", "kids"}) {
      for (const char* element : {"bg", "food", "music"}) {
        for (int n = 1; n <= 3; ++n)
          Art("select-" + std::string(mode) + "-" + element + "-" + std::to_string(n), 300);
      }
    }
    // One picture of another size shows when a row resizes.
    Art("select-survivals-bg-2", 200);
    for (const char* name : {"select-row-bg", "select-row-food", "select-row-music"})
      Art(name, 1000);

    auto& audio = h.CreateObject("AudioManager").AddComponent<AudioManager>();
    for (const char* name : {"button", "menu-bg"}) {
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = name;
      clip->samples.resize(4410);
      audio.sounds.push_back({name, clip, {}});
    }
  }

  // Builds the scene with only `first` open and starts it.
  void Load(Korvel::PanelId first) {
    engine::GameObject& canvas = h.CreateCanvas();
    canvas.AddComponent<Korvel::PanelController>().canvas = canvas.ref();
    BuildModesPanel(canvas, assets).SetActive(first == Korvel::PanelId::ModesPanel);
    BuildSelectionPage(canvas, assets).SetActive(first == Korvel::PanelId::SelectionPanel);
    for (Korvel::PanelId id : {Korvel::PanelId::HomePanel, Korvel::PanelId::TimeModePanel,
                               Korvel::PanelId::SurvivalMode, Korvel::PanelId::KidMode}) {
      engine::GameObject& stub = canvas.AddChild("Stub");
      stub.AddComponent<Korvel::BasePanel>().panelId = id;
      stub.SetActive(first == id);
    }
    h.Start();
    h.Step();
  }
  // Opens the selection page for `type`, as the mode chooser leaves it.
  void OpenSelection(Korvel::GamePlayType type) {
    GlobalVariable::currentGameType = type;
    Controller().OpenPanel(Korvel::PanelId::SelectionPanel);
    h.Step();
  }
  void CloseSelection() {
    Controller().ClosePanel(Korvel::PanelId::SelectionPanel);
    h.Step();
  }

  Korvel::PanelController& Controller() { return *Korvel::PanelController::Instance(); }
  engine::GameObject& Named(std::string_view name) {
    engine::GameObject* o = h.scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  void Click(std::string_view name) { Named(name).GetComponent<engine::Button>()->Click(); }
  SelectElements& Row(ELementType type) {
    const char* names[] = {"RowBackground", "RowFood", "RowMusic"};
    return *Named(names[static_cast<int>(type)]).GetComponent<SelectElements>();
  }
  engine::Image& Picture(ELementType type) { return *Row(type).elementImage; }
  // The name of the picture a row shows, empty for none.
  std::string Shown(ELementType type) {
    const engine::SpriteRef& sprite = Picture(type).sprite;
    return sprite ? sprite->name : std::string();
  }
  std::optional<int> Stored(const std::string& key) {
    engine::KeyValueStore& store = h.engine().store();
    return store.HasKey(key) ? std::optional<int>(store.GetInt(key)) : std::nullopt;
  }
  void Store(const std::string& key, int value) { h.engine().store().SetInt(key, value); }
  std::optional<std::string> Music() { return PlayingMusic(); }
  std::vector<std::string> SoundsPlayed() const { return SoundsPlayedIn(h); }

  engine::testing::Harness h;
  SceneAssets assets;

 private:
  // A picture without pixels: the tests only need its name and size. A later one of the same
  // name wins, as the scene takes the first.
  void Art(const std::string& name, float size) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->nativeSize = {size, size};
    assets.looseSprites.insert(assets.looseSprites.begin(), sprite);
  }
};
