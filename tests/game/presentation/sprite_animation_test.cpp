// Frame-by-frame playback and sprite lookup.
#include <gtest/gtest.h>

#include "game/presentation/simple_sprite_animator.h"
#include "game/presentation/sprite_atlas_reader.h"
#include "game/presentation/sprite_manager.h"
#include "platform/engine/ui/image.h"
#include "platform/testing/harness.h"

namespace {

using engine::testing::Harness;
using Korvel::SimpleSpriteAnimator;
using Korvel::SpriteAnimation;

// Plays short named frame sequences on an image and looks sprites up by name. The animator fixture
// puts an image and an animator on one object, with an atlas of five sprites; a test adds records,
// plays one by name and reads the name of the sprite shown as time passes. The last tests check
// the sprite manager's two separate collections and the reader that fills an image at the start.
// Sprites carry no texture, as only their names and identities are compared.
engine::SpriteRef MakeSprite(const std::string& name) {
  return std::make_shared<engine::Sprite>(engine::Sprite{name, {10, 10}, nullptr});
}

std::shared_ptr<std::vector<std::string>> Frames(std::vector<std::string> names) {
  return std::make_shared<std::vector<std::string>>(std::move(names));
}

// An animator whose frames last exactly 0.1 s (speed 0.42), stepped at 0.05 s.
class AnimatorTest : public ::testing::Test {
 protected:
  static constexpr float kSpeed = 0.42f;

  // A step of 0.05 s is half a frame time, which lets a test stop in the middle of a frame.
  AnimatorTest() : h({.fixedStep = 0.05}) {
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    for (const char* name : {"f0", "f1", "f2", "g0", "g1"})
      atlas->Add(MakeSprite(name));
    engine::GameObject& object = h.CreateObject("ant");
    image = &object.AddComponent<engine::Image>();
    animator = &object.AddComponent<SimpleSpriteAnimator>();
    animator->spriteAtlas = atlas;
    h.Start();
    // Set by hand, so that a test can tell a picture the animator left alone from one it has
    // changed.
    image->sprite = atlas->Get("f0");
  }
  // Gives a missing sprite a name of its own, so it can stand in the expected lists.
  std::string Shown() const { return image->sprite ? image->sprite->name : "none"; }
  // The picture after each further frame time.
  std::vector<std::string> Watch(int frame_times) {
    std::vector<std::string> seen;
    for (int i = 0; i < frame_times; ++i) {
      // Two steps of 0.05 s make one frame time of 0.1 s.
      h.Step(2);
      seen.push_back(Shown());
    }
    return seen;
  }

  Harness h;
  engine::Image* image;
  SimpleSpriteAnimator* animator;
};

TEST_F(AnimatorTest, LoopingSequenceShowsTheSecondFrameFirstAndWraps) {
  animator->AddAnimation(SpriteAnimation("run", kSpeed, true, Frames({"f0", "f1", "f2"})));
  animator->PlayAnimation("run");
  EXPECT_EQ(Shown(), "f0") << "the picture is not touched at the call";
  h.Step();
  EXPECT_EQ(Shown(), "f0");
  // The single step before moves the samples to the middle of each frame: 0.15 s shows f1, 0.25 s
  // shows f2 and 0.35 s wraps to f0.
  EXPECT_EQ(Watch(7), (std::vector<std::string>{"f1", "f2", "f0", "f1", "f2", "f0", "f1"}));
}

TEST_F(AnimatorTest, NonLoopingSequenceStopsOnItsLastFrame) {
  animator->AddAnimation(SpriteAnimation("once", kSpeed, false, Frames({"f0", "f1", "f2"})));
  animator->PlayAnimation("once");
  EXPECT_EQ(Watch(4), (std::vector<std::string>{"f1", "f2", "f2", "f2"}));
  EXPECT_FALSE(animator->isPlaying());
  // Resuming a finished sequence must not start it again or move it off its last frame.
  animator->ResumeAnimation();
  EXPECT_EQ(Watch(2), (std::vector<std::string>{"f2", "f2"}));
  EXPECT_FALSE(animator->isPlaying());
}

TEST_F(AnimatorTest, PauseAndResumeContinueFromTheSameFrame) {
  animator->AddAnimation(SpriteAnimation("run", kSpeed, true, Frames({"f0", "f1", "f2"})));
  animator->PlayAnimation("run");
  Watch(1);
  // Goes 0.05 s into the time of f1, so the pause falls in the middle of a frame. That half is not
  // credited after the resume: f1 stays for two more steps before f2 appears.
  h.Step();
  animator->PausAnimation();
  EXPECT_EQ(Watch(3), (std::vector<std::string>{"f1", "f1", "f1"}));
  animator->ResumeAnimation();
  h.Step();
  EXPECT_EQ(Shown(), "f1") << "a full frame time after the resume";
  h.Step();
  EXPECT_EQ(Shown(), "f2");
}

TEST_F(AnimatorTest, PlayingAgainRestartsAndChangingLeavesItStopped) {
  animator->AddAnimation(SpriteAnimation("run", kSpeed, true, Frames({"f0", "f1", "f2"})));
  animator->PlayAnimation("run");
  Watch(2);
  // The animator has reached f2, and going on would show f0 next. A restart shows f1 instead.
  animator->PlayAnimation("run");
  EXPECT_EQ(Watch(1), std::vector<std::string>{"f1"});

  // Replacing the record stops playback, so f1 stays on the image until the sequence is played
  // again. The new frames then begin with the second one, g1.
  animator->ChangeAnimation("run", SpriteAnimation("run", kSpeed, true, Frames({"g0", "g1"})));
  EXPECT_EQ(Watch(2), (std::vector<std::string>{"f1", "f1"}));
  animator->PlayAnimation("run");
  EXPECT_EQ(Watch(2), (std::vector<std::string>{"g1", "g0"}));
  EXPECT_EQ(animator->animations.size(), 1u);
}

TEST_F(AnimatorTest, SameNameRecordsPlayTheLastAndReplaceTheFirst) {
  animator->AddAnimation(SpriteAnimation("run", kSpeed, true, Frames({"f0", "f1"})));
  animator->AddAnimation(SpriteAnimation("run", kSpeed, true, Frames({"g0", "g1"})));
  animator->PlayAnimation("run");
  EXPECT_EQ(Watch(1), std::vector<std::string>{"g1"});
  // Removes the first record of that name and puts the new one at the end: the f0 record goes, the
  // g0 record moves to index 0 and the f2 record follows it.
  animator->ChangeAnimation("run", SpriteAnimation("run", kSpeed, true, Frames({"f2", "f0"})));
  ASSERT_EQ(animator->animations.size(), 2u);
  EXPECT_EQ((*animator->animations[0].frames)[0], "g0");
  EXPECT_EQ((*animator->animations[1].frames)[0], "f2");
}

TEST_F(AnimatorTest, MissingOrUnplayableRecordsWarnAndStayIdle) {
  // One record has no frames and the other has zero speed. Both are refused with the same warning
  // as a name that was never added.
  animator->AddAnimation(SpriteAnimation("empty", kSpeed, true, Frames({})));
  animator->AddAnimation(SpriteAnimation("frozen", 0.0f, true, Frames({"f1"})));
  for (const char* name : {"walk", "empty", "frozen"})
    animator->PlayAnimation(name);
  EXPECT_EQ(h.LinesAtLeast(engine::LogLevel::kWarning),
            (std::vector<std::string>{"ant : walk Not Found!", "ant : empty Not Found!",
                                      "ant : frozen Not Found!"}));
  EXPECT_FALSE(animator->isPlaying());
  EXPECT_EQ(Watch(2), (std::vector<std::string>{"f0", "f0"}));
}

TEST_F(AnimatorTest, FrameMissingFromTheAtlasLeavesNoSpriteAndGoesOn) {
  animator->AddAnimation(SpriteAnimation("run", kSpeed, true, Frames({"f0", "nope", "f2"})));
  animator->PlayAnimation("run");
  // The missing frame clears the image but keeps its place in time, so f2 comes one frame time
  // later as usual.
  EXPECT_EQ(Watch(2), (std::vector<std::string>{"none", "f2"}));
}

TEST(SpriteManagerTest, AntAtlasAndLooseListAreSearchedSeparately) {
  Harness h;
  auto atlas = std::make_shared<engine::SpriteAtlas>();
  atlas->Add(MakeSprite("red_ant_1"));
  SpriteManager& manager = h.CreateObject("sprites").AddComponent<SpriteManager>();
  manager.antAtlas = atlas;
  engine::SpriteRef first = MakeSprite("time-bg-1");
  // Two loose sprites share a name. The first is kept in a variable, so the check below can
  // compare identity and show that the earlier entry wins.
  manager.SetSprites({first, MakeSprite("time-bg-1"), MakeSprite("ConfettiImage")});
  h.Start();
  EXPECT_EQ(SpriteManager::Instance(), &manager);
  // The flag chooses the collection, true for the ant atlas and false for the loose list. A name
  // missing from the chosen one gives null, with no second search in the other.
  EXPECT_NE(manager.GetSprite("red_ant_1", true), nullptr);
  EXPECT_EQ(manager.GetSprite("red_ant_1", false), nullptr);
  EXPECT_EQ(manager.GetSprite("time-bg-1", false), first);
  EXPECT_EQ(manager.GetSprite("time-bg-1", true), nullptr);
  EXPECT_EQ(manager.GetSprite("missing", false), nullptr);
}

TEST(SpriteAtlasReaderTest, ShowsItsSpriteWhenCreated) {
  Harness h;
  auto atlas = std::make_shared<engine::SpriteAtlas>();
  atlas->Add(MakeSprite("pause-button"));
  engine::GameObject& object = h.CreateObject("pause");
  engine::Image& image = object.AddComponent<engine::Image>();
  auto& reader = object.AddComponent<Korvel::SpriteAtlasReader>();
  // The atlas and the name are filled in before the start, since the reader uses them then. No
  // Step() follows, so the sprite has to be in place without waiting for a frame.
  reader.spriteAtlas = atlas;
  reader.spriteName = "pause-button";
  h.Start();
  ASSERT_NE(image.sprite, nullptr);
  EXPECT_EQ(image.sprite->name, "pause-button");
}

}  // namespace
