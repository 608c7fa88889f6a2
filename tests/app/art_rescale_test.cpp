// Redrawing the art for a resized window: only once the size has held for a moment, only when
// it changed enough, back to the loaded art when the window returns to its first size, and
// each picture swapped in once it is made (the test waits for the workers; the clock is the
// one handed in, so nothing here depends on real time).
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "app/art_rescale.h"
#include "platform/engine/core/log.h"
#include "platform/sdl/svg_rasterizer.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class ArtRescaleTest : public ::testing::Test {
 protected:
  ArtRescaleTest() {
    log.SetEcho(false);
    auto svg = std::make_shared<const std::string>(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20" width="10" height="20">)"
        R"(<rect width="10" height="20" fill="#e03020"/></svg>)");
    auto loaded = sdl::RasterizeSvg(*svg, 10, 20);
    auto texture =
        std::make_shared<const engine::Texture>(std::move(std::get<engine::Texture>(loaded)));
    sprite =
        std::make_shared<engine::Sprite>(engine::Sprite{"box", {10, 20}, texture, 0, 0, 10, 20});
    rescale.emplace(std::vector<sdl::SpriteDrawing>{{sprite, svg, "box: box.svg"}}, 1.0f, log, 1);
  }
  // Frames at `pixels_per_unit` for `seconds`, then the workers' pictures swapped in.
  void Hold(float pixels_per_unit, double seconds) {
    for (double end = now + seconds; now < end; now += kFrame)
      rescale->Frame(now, pixels_per_unit);
    rescale->Wait();
    rescale->Frame(now, pixels_per_unit);
  }
  const engine::Texture* Drawn() const {
    const auto& replacement = sprite->texture->replacement();
    return replacement ? replacement.get() : sprite->texture.get();
  }

  engine::Log log;
  engine::SpriteRef sprite;
  std::optional<app::ArtRescale> rescale;
  double now = 0.0;
};

TEST_F(ArtRescaleTest, ADragIsWaitedOutAndTheSettledSizeIsDrawnAgain) {
  // A drag: the size changes every frame for a second.
  for (int i = 0; i < 60; ++i, now += kFrame)
    rescale->Frame(now, 1.0f + i * 0.02f);
  rescale->Wait();
  EXPECT_FALSE(sprite->texture->replacement());
  Hold(2.0f, app::ArtRescale::kSettleSeconds * 0.9);
  EXPECT_FALSE(sprite->texture->replacement()) << "not yet settled";
  Hold(2.0f, app::ArtRescale::kSettleSeconds * 0.2);
  ASSERT_TRUE(sprite->texture->replacement());
  EXPECT_EQ(Drawn()->width(), 20);
  EXPECT_EQ(Drawn()->height(), 40);
  EXPECT_TRUE(engine::EveryAlphaIs(*Drawn(), 255)) << "the drawing itself, rasterised";
  EXPECT_EQ(rescale->drawnAt(), 2.0f);
}

TEST_F(ArtRescaleTest, ASmallChangeIsNotRedrawnAndTheFirstSizeGoesBackToTheLoadedArt) {
  Hold(1.01f, 1.0);
  EXPECT_FALSE(sprite->texture->replacement()) << "one per cent larger looks the same";
  Hold(3.0f, 1.0);
  EXPECT_EQ(Drawn()->width(), 30);
  Hold(1.0f, 1.0);
  EXPECT_FALSE(sprite->texture->replacement());
  EXPECT_EQ(Drawn()->width(), 10);
}

// Held (the window is away), a size that settles is not drawn until the release.
TEST_F(ArtRescaleTest, ASizeThatSettlesWhileHeldIsDrawnOnceReleased) {
  rescale->Hold(true);
  for (double end = now + 1.0; now < end; now += kFrame)
    rescale->Frame(now, 2.0f);
  EXPECT_TRUE(rescale->resting());
  EXPECT_EQ(rescale->drawnAt(), 1.0f);
  EXPECT_FALSE(sprite->texture->replacement());
  rescale->Hold(false);
  Hold(2.0f, kFrame);
  EXPECT_EQ(rescale->drawnAt(), 2.0f);
  EXPECT_EQ(Drawn()->width(), 20);
}

TEST_F(ArtRescaleTest, PicturesMadeAreSwappedInAFewAFrame) {
  std::vector<sdl::SpriteDrawing> drawings;
  std::vector<engine::SpriteRef> sprites;
  for (int i = 0; i < 10; ++i) {
    auto copy = std::make_shared<engine::Sprite>(*sprite);
    copy->texture = std::make_shared<const engine::Texture>(10, 20, engine::PixelFormat::kRgba32);
    sprites.push_back(copy);
    drawings.push_back({copy,
                        std::make_shared<const std::string>(
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                            "height=\"20\"><rect width=\"10\" height=\"20\"/></svg>"),
                        "box"});
  }
  app::ArtRescale many(std::move(drawings), 1.0f, log, 2);
  // Frames until the pictures start being made, then the workers are waited for.
  for (; many.drawnAt() != 2.0f; now += kFrame)
    many.Frame(now, 2.0f);
  many.Wait();
  const auto swapped = [&] {
    return std::count_if(sprites.begin(), sprites.end(),
                         [](const engine::SpriteRef& s) { return s->texture->replacement(); });
  };
  std::vector<long> per_frame;
  for (int frame = 0; frame < 4; ++frame, now += kFrame) {
    many.Frame(now, 2.0f);
    per_frame.push_back(swapped());
  }
  EXPECT_EQ(per_frame, (std::vector<long>{4, 8, 10, 10}));
}

}  // namespace
