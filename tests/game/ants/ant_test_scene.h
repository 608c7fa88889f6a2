// A small play field for ant tests: canvas with panel controller, an ant holder, the ant atlas
// and loose life-bar sprites, and an audio manager with the three splat sounds.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/ants/base_ants.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/sprite_manager.h"
#include "game/shell/global_variable.h"
#include "game/shell/panel_controller.h"
#include "platform/testing/harness.h"

namespace ant_test {

inline constexpr engine::Vec2 kAntSize{80, 120};
inline constexpr engine::Vec2 kBigSize{120, 180};
inline constexpr engine::Vec2 kGiantSize{200, 300};
inline constexpr engine::Vec2 kRedDeathSize{96, 72};
inline constexpr engine::Vec2 kBarBackSize{120, 24};
inline constexpr engine::Vec2 kBarFillSize{110, 16};

inline engine::SpriteRef MakeSprite(const std::string& name, engine::Vec2 size) {
  return std::make_shared<engine::Sprite>(engine::Sprite{name, size, nullptr});
}

inline std::string SpriteName(const engine::Image& image) {
  return image.sprite ? image.sprite->name : "none";
}

// How an ant's life ended, as its owner hears it.
struct Ends {
  int crossed = 0;
  int killed = 0;
  engine::Vec2 lastPosition;
  int lastFrame = -1;
};

class AntScene : public ::testing::Test {
 protected:
  explicit AntScene(engine::testing::HarnessOptions options = {}) : h(options) {
    GlobalVariable::gameSpeedVariance = 100.0f;
    engine::GameObject& canvas = h.CreateCanvas();
    auto& controller = canvas.AddComponent<Korvel::PanelController>();
    controller.canvas = canvas.ref();
    holder = &canvas.AddChild("ants");

    auto atlas = std::make_shared<engine::SpriteAtlas>();
    const auto addFamily = [&](const std::string& stem, engine::Vec2 size) {
      for (int i = 1; i <= 5; ++i)
        atlas->Add(MakeSprite(stem + "_" + std::to_string(i), size));
    };
    for (const char* stem :
         {"red_ant", "red_black_ant", "orange_ant", "purple_ant", "black_ant", "kids_ant_red",
          "kids_ant_blue", "kids_ant_green", "kids_ant_purple", "kids_ant_Yellow"})
      addFamily(stem, kAntSize);
    addFamily("big_ant", kBigSize);
    addFamily("giant_ant", kGiantSize);
    addFamily("kid_gaint_ant", kGiantSize);
    for (int i = 1; i <= 80; ++i)
      atlas->Add(MakeSprite("ants_" + std::to_string(i), kAntSize));
    atlas->Add(MakeSprite("red_ant_4", kRedDeathSize));
    auto& sprites = h.CreateObject("sprites").AddComponent<SpriteManager>();
    sprites.antAtlas = atlas;
    sprites.SetSprites(
        {MakeSprite("life-bar-1", kBarBackSize), MakeSprite("life-bar-2", kBarFillSize)});

    audio = &h.CreateObject("audio").AddComponent<AudioManager>();
    for (const char* name : {"splat1", "splat2", "splat3"}) {
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = name;
      // Long enough that every splat of a test is still sounding when it is counted.
      clip->samples.resize(static_cast<std::size_t>(30 * clip->sampleRate));
      audio->sounds.push_back({name, clip, {}});
    }
    h.Start();
    h.Step();
  }
  // Puts a new ant under the holder and sizes it, as an owner adopts one.
  template <class T = BaseAnts>
  T& Adopt(engine::GameObject& object, engine::Vec2 position = {540, 960}) {
    object.SetParent(holder);
    T& ant = *object.GetComponent<T>();
    ant.SetNativeSize();
    ant.transform().SetPosition(engine::Vec3(position));
    return ant;
  }

  // A bare ant of the base component with an ordinary walking speed and a 100 x 100 rect.
  BaseAnts& Walker(engine::Vec2 position = {540, 960}, bool underHolder = true) {
    engine::GameObject& object = BaseAnts::CreateBasicAnt();
    BaseAnts& ant = object.AddComponent<BaseAnts>();
    ant.InitiWithImage("none");
    ant.Speed_(GlobalVariable::normalAntSpeed);
    ant.Health_(1);
    ant.Lives_(1);
    if (underHolder)
      object.SetParent(holder);
    ant.SetNativeSize();
    ant.transform().SetPosition(engine::Vec3(position));
    return ant;
  }

  void Watch(BaseAnts& ant, Ends& ends) {
    const auto note = [this, &ends](int Ends::*counter) {
      return [this, &ends, counter](engine::GameObject& object) {
        ++(ends.*counter);
        ends.lastPosition = object.transform().position().xy();
        ends.lastFrame = frame;
      };
    };
    ant.SetObserver(note(&Ends::crossed), note(&Ends::killed));
  }

  // Steps one frame at a time, counting frames for Ends::lastFrame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      h.Step();
    }
  }

  int Voices(const std::string& name) const {
    for (const Sound& sound : audio->sounds) {
      if (sound.name == name && sound.source)
        return sound.source->playingVoices();
    }
    return 0;
  }

  engine::Vec3 Euler(const BaseAnts& ant) const { return ant.transform().localEulerAngles(); }

  engine::testing::Harness h;
  engine::GameObject* holder = nullptr;
  AudioManager* audio = nullptr;
  int frame = 0;
};

// Whether `count` of `n` draws fits a chance of `p` within five standard deviations.
inline ::testing::AssertionResult FitsChance(int count, int n, double p) {
  const double expected = n * p;
  const double spread = 5.0 * std::sqrt(n * p * (1.0 - p));
  if (std::abs(count - expected) <= spread)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " of " << n << " is off the chance " << p
                                       << " (expected " << expected << " +- " << spread << ")";
}

}  // namespace ant_test
