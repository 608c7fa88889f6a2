// Which quads show their texture texel for pixel: upright, unflipped and at the texels' size.
#include "platform/sdl/quad_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sdl {
namespace {

// A 40 x 20 quad at (10, 30), scaled, turned by `degrees` about its top left, or flipped.
void MakeQuad(SDL_Vertex (&quad)[4], float scale, float degrees, bool flip) {
  const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
  const float w = 40 * scale * (flip ? -1 : 1), h = 20 * scale;
  const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int i = 0; i < 4; ++i) {
    quad[i] = {};
    quad[i].position = {10 + corners[i][0] * c - corners[i][1] * s,
                        30 + corners[i][0] * s + corners[i][1] * c};
  }
}

TEST(QuadFitTest, OnlyUprightUnflippedQuadsAtTexelSizeFit) {
  struct Case {
    float scale, degrees;
    bool flip;
    bool fits;
  };
  const Case cases[] = {
      {1.0f, 0, false, true},  {1.002f, 0, false, true}, {1.05f, 0, false, false},
      {0.5f, 0, false, false}, {1.0f, 3, false, false},  {1.0f, 90, false, false},
      {1.0f, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " " << c.degrees << " " << c.flip);
    SDL_Vertex quad[4];
    MakeQuad(quad, c.scale, c.degrees, c.flip);
    EXPECT_EQ(CoversTexelForPixel(quad, 40, 20), c.fits);
  }
}

TEST(QuadFitTest, OnlyQuadsWhollyBeyondOneEdgeAreOutside) {
  // The 40 x 20 quad moved so its top left is at (x, y), on a 100 x 80 target.
  struct Case {
    float x, y;
    bool outside;
  };
  const Case cases[] = {{10, 30, false}, {-39, 30, false}, {-41, 30, true},
                        {99, 30, false}, {101, 30, true},  {10, -19, false},
                        {10, -21, true}, {10, 81, true},   {-41, -21, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    SDL_Vertex quad[4];
    MakeQuad(quad, 1, 0, false);
    for (SDL_Vertex& v : quad) {
      v.position.x += c.x - 10;
      v.position.y += c.y - 30;
    }
    EXPECT_EQ(OutsideTarget(quad, {100, 80}), c.outside);
  }
}

}  // namespace
}  // namespace sdl
