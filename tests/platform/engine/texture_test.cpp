// Deferred textures: made on first read, once even when several threads read at once, and made
// again after a renderer let their pixels go.
#include "platform/engine/media/texture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(TextureTest, DeferredPixelsAreMadeOnceOnFirstReadAndAgainAfterRelease) {
  std::atomic<int> fills{0};
  const std::shared_ptr<const Texture> texture =
      Texture::Deferred(2, 3, PixelFormat::kRgba32, [&fills](std::vector<std::uint8_t>& px) {
        ASSERT_EQ(px.size(), 2u * 3u * 4u);
        px[5] = 200;
        ++fills;
      });
  EXPECT_FALSE(texture->filled());
  EXPECT_EQ(fills, 0) << "nothing is made before it is read";

  std::vector<std::thread> readers;
  for (int i = 0; i < 8; ++i)
    readers.emplace_back([&texture] { EXPECT_EQ(texture->pixels()[5], 200); });
  for (std::thread& t : readers)
    t.join();
  EXPECT_EQ(fills, 1);
  EXPECT_TRUE(texture->filled());

  texture->ReleasePixels();
  EXPECT_FALSE(texture->filled());
  EXPECT_EQ(texture->pixels()[5], 200);
  EXPECT_EQ(fills, 2);
}

TEST(TextureTest, ReleaseKeepsThePixelsOfAnOrdinaryTexture) {
  Texture texture(1, 1, PixelFormat::kRgb24);
  texture.pixels()[0] = 7;
  texture.ReleasePixels();
  EXPECT_TRUE(texture.filled());
  EXPECT_EQ(texture.pixels()[0], 7);
}

}  // namespace
}  // namespace engine
