// The timed mode's endlessly scrolling background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "game/presentation/sprite_manager.h"
#include "game/shell/background_movement.h"
#include "platform/engine/ui/image.h"
#include "platform/testing/harness.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::testing::Harness;

// Steps of 0.04 s move the default 2000 units per second by exactly 80, so positions are exact.
class BackgroundMovementTest : public ::testing::Test {
 protected:
  BackgroundMovementTest() : h({.fixedStep = 0.04}) {
    std::vector<engine::SpriteRef> sprites;
    for (const char* name : {"time-bg-1", "time-bg-2", "time-bg-3"})
      sprites.push_back(std::make_shared<engine::Sprite>(engine::Sprite{name, {1080, 1920}}));
    h.CreateObject("sprites").AddComponent<SpriteManager>().SetSprites(sprites);
    GameObject& canvas = h.CreateCanvas();
    first = &Copy(canvas, "background1");
    second = &Copy(canvas, "background2");
    movement = &canvas.AddChild("background").AddComponent<BackgroundMovement>();
    movement->canvas = canvas.ref();
    movement->background1 = first->ref();
    movement->background2 = second->ref();
    h.Start();
    h.Step();
  }

  static GameObject& Copy(GameObject& canvas, const char* name) {
    GameObject& copy = canvas.AddChild(name);
    copy.AddComponent<engine::Image>();
    copy.transform().SetAnchoredPosition({30, 500});
    return copy;
  }
  // One running frame of the timed mode.
  void Move() {
    h.Step();
    movement->MoveBackground();
  }
  static Vec2 At(const GameObject* copy) { return copy->transform().anchoredPosition(); }
  static std::string Picture(const GameObject* copy) {
    const auto& sprite = copy->GetComponent<engine::Image>()->sprite;
    return sprite ? sprite->name : "none";
  }

  Harness h;
  GameObject* first;
  GameObject* second;
  BackgroundMovement* movement;
};

TEST_F(BackgroundMovementTest, FirstFrameStacksTheCopiesAndGivesBothOnePicture) {
  EXPECT_EQ(At(first), (Vec2{0, 0}));
  EXPECT_EQ(At(second), (Vec2{0, -1920}));
  EXPECT_EQ(Picture(first), Picture(second));

  std::set<std::string> picked;
  for (int i = 0; i < 30; ++i) {
    movement->ChangeBG();
    EXPECT_EQ(Picture(first), Picture(second));
    picked.insert(Picture(first));
  }
  EXPECT_EQ(picked, (std::set<std::string>{"time-bg-1", "time-bg-2", "time-bg-3"}));
}

TEST_F(BackgroundMovementTest, EachCopyTravelsItsHeightInTheTimeAtDefaultSpeed) {
  first->transform().SetAnchoredPosition({25, 0});
  for (int i = 0; i < 24; ++i)  // 0.96 s
    Move();
  EXPECT_EQ(At(first), (Vec2{0, 1920}));
  EXPECT_EQ(At(second), (Vec2{0, 0}));
}

TEST_F(BackgroundMovementTest, CopiesSwapPlacesWithoutASeam) {
  int first_wraps = 0;
  int second_wraps = 0;
  for (int i = 0; i < 125; ++i) {  // 5 s
    const Vec2 before_first = At(first);
    const Vec2 before_second = At(second);
    Move();
    const float one = At(first).y;
    const float two = At(second).y;
    ASSERT_EQ(std::abs(one - two), 1920.0f) << "frame " << i;
    // The lower copy sits between one height below its first-frame place and that place, so
    // the two together always cover the canvas.
    ASSERT_GE(std::min(one, two), -1920.0f) << "frame " << i;
    ASSERT_LE(std::min(one, two), 0.0f) << "frame " << i;
    first_wraps += one < before_first.y ? 1 : 0;
    second_wraps += two < before_second.y ? 1 : 0;
  }
  // 5 s at 2000 units per second is over five heights: each copy wraps two or three times.
  EXPECT_GE(first_wraps, 2);
  EXPECT_GE(second_wraps, 2);
}

}  // namespace
