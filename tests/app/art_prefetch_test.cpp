// The background rasterising of waiting art: it makes every waiting picture of both stores
// within its budget of pictures not drawn yet, and stopping early neither hangs nor leaves a
// picture half made.
#include "app/art_prefetch.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace app {
namespace {

struct WaitingArt {
  SceneAssets assets;
  std::atomic<int> fills{0};

  explicit WaitingArt(int count) {
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    for (int i = 0; i < count; ++i) {
      auto sprite = std::make_shared<engine::Sprite>();
      sprite->name = "s" + std::to_string(i);
      sprite->texture = engine::Texture::Deferred(8, 8, engine::PixelFormat::kRgba32,
                                                  [this](std::vector<std::uint8_t>& px) {
                                                    px.assign(px.size(), 255);
                                                    ++fills;
                                                  });
      if (i % 2 == 0)
        atlas->Add(sprite);
      else
        assets.looseSprites.push_back(sprite);
    }
    assets.antAtlas = atlas;
  }
};

TEST(ArtPrefetchTest, MakesEveryWaitingPictureOfBothStoresOnce) {
  WaitingArt art(9);
  ArtPrefetch prefetch(art.assets, 3);
  prefetch.Wait();
  EXPECT_EQ(art.fills, 9);
  for (const auto& sprite : art.assets.looseSprites)
    EXPECT_TRUE(sprite->texture->filled()) << sprite->name;
  for (const std::string& name : art.assets.antAtlas->Names())
    EXPECT_TRUE(art.assets.antAtlas->Get(name)->texture->filled()) << name;
}

// The workers run at the lowest normal priority, not in the idle class, which a busy machine can
// starve for seconds while the quit waits for the picture being made.
TEST(ArtPrefetchTest, WorkersRunAtNiceNineteenInTheNormalClass) {
  auto sprite = std::make_shared<engine::Sprite>();
  std::atomic<int> policy{-1};
  std::atomic<int> nice{-100};
  sprite->texture = engine::Texture::Deferred(8, 8, engine::PixelFormat::kRgba32,
                                              [&](std::vector<std::uint8_t>& px) {
                                                policy = sched_getscheduler(0);
                                                nice = getpriority(PRIO_PROCESS, 0);
                                                px.assign(px.size(), 255);
                                              });
  SceneAssets assets;
  assets.antAtlas = std::make_shared<engine::SpriteAtlas>();
  assets.looseSprites.push_back(sprite);
  ArtPrefetch prefetch(assets, 1);
  prefetch.Wait();
  EXPECT_EQ(policy, SCHED_OTHER);
  EXPECT_EQ(nice, 19);
}

TEST(ArtPrefetchTest, StoppingEarlyLeavesTheRestToBeMadeOnDemand) {
  WaitingArt art(200);
  { ArtPrefetch prefetch(art.assets, 2); }
  const int made = art.fills;
  EXPECT_LE(made, 200);
  EXPECT_EQ(art.assets.looseSprites.back()->texture->pixels()[0], 255);
}

// Pictures made ahead and not drawn yet never pass the budget; as the renderer frees them
// (here: the test, drawing each), the prefetch goes on until all are made.
TEST(ArtPrefetchTest, HoldsNoMoreUndrawnPicturesThanItsBudget) {
  WaitingArt art(9);  // 8 x 8 RGBA: 256 bytes each
  std::vector<std::shared_ptr<const engine::Texture>> textures;
  for (const auto& sprite : art.assets.looseSprites)
    textures.push_back(sprite->texture);
  for (const std::string& name : art.assets.antAtlas->Names())
    textures.push_back(art.assets.antAtlas->Get(name)->texture);
  ArtPrefetch prefetch(art.assets, 1, 600);
  while (art.fills < 9) {
    int held = 0;
    for (const auto& texture : textures)
      held += texture->filled() ? 1 : 0;
    ASSERT_LE(held, 2);
    for (const auto& texture : textures) {
      if (texture->filled())
        texture->ReleasePixels();
    }
    std::this_thread::yield();
  }
  prefetch.Wait();
  EXPECT_EQ(art.fills, 9);
}

// Held (the window is away), each worker finishes the picture it is making and starts no other;
// released, the prefetch makes the rest. Every picture waits at a gate here, so both workers are
// in the middle of one when the hold comes.
TEST(ArtPrefetchTest, HeldTheWorkersFinishThePictureTheyMakeAndStartNoOther) {
  std::mutex mutex;
  std::condition_variable gate_opened;
  bool open = false;
  std::atomic<int> started{0};
  std::atomic<int> made{0};
  std::vector<std::shared_ptr<const engine::Texture>> textures;
  for (int i = 0; i < 12; ++i) {
    textures.push_back(engine::Texture::Deferred(8, 8, engine::PixelFormat::kRgba32,
                                                 [&](std::vector<std::uint8_t>& px) {
                                                   ++started;
                                                   std::unique_lock lock(mutex);
                                                   gate_opened.wait(lock, [&] { return open; });
                                                   px.assign(px.size(), 255);
                                                   ++made;
                                                 }));
  }
  ArtPrefetch prefetch(textures, 2);
  while (started < 2)
    std::this_thread::yield();
  prefetch.Hold(true);
  EXPECT_FALSE(prefetch.resting());
  {
    std::lock_guard lock(mutex);
    open = true;
  }
  gate_opened.notify_all();
  while (!prefetch.resting())
    std::this_thread::yield();
  // Nothing more is begun while held (a worker that went on would do so at once).
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(started, 2);
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(prefetch.idle()) << "ten pictures are still to be made";
  prefetch.Hold(false);
  prefetch.Wait();
  EXPECT_EQ(made, 12);
  EXPECT_TRUE(prefetch.idle());
}

}  // namespace
}  // namespace app
