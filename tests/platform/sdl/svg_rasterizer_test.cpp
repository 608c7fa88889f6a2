// Tests for SVG rasterising: size, placement, channel order, un-premultiplying and errors.
#include "platform/sdl/svg_rasterizer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace sdl {
namespace {

using Rgba = std::array<int, 4>;

// Rows are stored one after another with four bytes per pixel, so the index is (y * width + x) *
// 4. The caller must keep x and y inside the picture, as nothing is checked here.
Rgba PixelAt(const engine::Texture& t, int x, int y) {
  const std::uint8_t* p = t.pixels().data() + (static_cast<std::size_t>(y) * t.width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A refusal is recorded as a failure, but a texture still has to be returned, so the caller gets a
// 1 x 1 one. Tests that read further pixels check the size first.
engine::Texture RasterizeOk(const std::string& svg, int w, int h) {
  auto result = RasterizeSvg(svg, w, h);
  if (auto* error = std::get_if<std::string>(&result))
    ADD_FAILURE() << *error;
  if (auto* texture = std::get_if<engine::Texture>(&result))
    return std::move(*texture);
  return engine::Texture(1, 1, engine::PixelFormat::kRgba32);
}

TEST(SvgRasterizerTest, OpaqueRedSquareLandsWhereDrawnAtTheAskedSize) {
  // A wide picture with the square in its left half: a swapped width and height, a wrong
  // stride or mirrored rows all move the red.
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">)"
                          R"(<rect x="2" y="2" width="6" height="6" fill="#ff0000"/></svg>)";
  // The 20 x 10 view box is scaled by 3, so the square from 2 to 8 covers pixels 6 to 23.
  const engine::Texture t = RasterizeOk(svg, 60, 30);
  ASSERT_EQ(t.width(), 60);
  ASSERT_EQ(t.height(), 30);
  EXPECT_EQ(t.format(), engine::PixelFormat::kRgba32);
  // The square covers pixels 6..23 in both directions.
  EXPECT_EQ(PixelAt(t, 15, 15), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(t, 7, 22), (Rgba{255, 0, 0, 255}));
  // The first four points lie just past each edge of the square. (45, 15) would be red if the
  // picture were mirrored left to right.
  for (auto [x, y] : {std::pair{4, 15}, {15, 4}, {25, 15}, {15, 25}, {45, 15}, {59, 29}}) {
    EXPECT_EQ(PixelAt(t, x, y)[3], 0) << x << "," << y;
  }
}

TEST(SvgRasterizerTest, HalfTransparentFillComesOutAsStraightColour) {
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
      R"svg(<rect width="8" height="8" fill="rgb(200,100,40)" fill-opacity="0.5"/></svg>)svg";
  const engine::Texture t = RasterizeOk(svg, 16, 16);
  const Rgba p = PixelAt(t, 8, 8);
  const Rgba expected{200, 100, 40, 128};
  // At half opacity the premultiplied colour would be about 100, 50, 20. Dividing by the alpha
  // brings back 200, 100, 40, and the rounding on the way is why 2 is allowed.
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(p[c], expected[c], 2) << "channel " << c;
}

TEST(SvgRasterizerTest, LargestAllowedSideIsAccepted) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"/>)";
  // The limit itself is allowed, while the refusals below start at one more. A height of 1 keeps
  // the picture small.
  EXPECT_TRUE(std::holds_alternative<engine::Texture>(RasterizeSvg(svg, kMaxRasterSide, 1)));
}

TEST(SvgRasterizerTest, RefusesWhatItCannotDraw) {
  const std::string good = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"/>)";
  struct Case {
    const char* what;
    std::string svg;
    int w, h;
  };
  const Case cases[] = {
      {"empty text", "", 4, 4},
      {"not XML", "hello, ant", 4, 4},
      {"unclosed element", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">)", 4, 4},
      {"nothing to scale from",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%"/>)", 4, 4},
      {"zero width", good, 0, 4},
      {"negative height", good, 4, -3},
      {"absurd width", good, kMaxRasterSide + 1, 4},
      {"absurd height", good, 4, 1 << 30},
  };
  for (const Case& c : cases) {
    auto result = RasterizeSvg(c.svg, c.w, c.h);
    // get_if gives null when the result holds a texture, so the assertion must come before the
    // message is read.
    const auto* error = std::get_if<std::string>(&result);
    ASSERT_NE(error, nullptr) << c.what;
    EXPECT_FALSE(error->empty()) << c.what;
  }
}

}  // namespace
}  // namespace sdl
