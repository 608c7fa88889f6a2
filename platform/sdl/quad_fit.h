// How a quad about to be drawn lies on the screen: whether it shows at all, and whether it
// shows its texture texel for pixel.
#pragma once

#include <SDL.h>

#include <cmath>

namespace sdl {

// Whether a quad (top left, top right, bottom right, bottom left) covers the screen upright,
// unflipped, at exactly the size of its texels, to within a tenth of a pixel.
inline bool CoversTexelForPixel(const SDL_Vertex (&quad)[4], float texels_wide, float texels_high) {
  constexpr float kSlack = 0.1f;
  const float across_x = quad[1].position.x - quad[0].position.x;
  const float across_y = quad[1].position.y - quad[0].position.y;
  const float down_x = quad[3].position.x - quad[0].position.x;
  const float down_y = quad[3].position.y - quad[0].position.y;
  return std::abs(across_y) < kSlack && std::abs(down_x) < kSlack &&
         std::abs(across_x - texels_wide) < kSlack && std::abs(down_y - texels_high) < kSlack;
}

// Whether a quad lies wholly beyond one edge of a target `size` pixels large.
inline bool OutsideTarget(const SDL_Vertex (&quad)[4], SDL_FPoint size) {
  const auto all = [&quad](auto beyond) {
    for (const SDL_Vertex& v : quad) {
      if (!beyond(v.position))
        return false;
    }
    return true;
  };
  return all([](SDL_FPoint p) { return p.x < 0; }) ||
         all([&size](SDL_FPoint p) { return p.x > size.x; }) ||
         all([](SDL_FPoint p) { return p.y < 0; }) ||
         all([&size](SDL_FPoint p) { return p.y > size.y; });
}

// Whether an upright quad covers every pixel of a target `size` pixels large.
inline bool CoversTarget(const SDL_Vertex (&quad)[4], SDL_FPoint size) {
  const SDL_FPoint top_left = quad[0].position;
  const SDL_FPoint bottom_right = quad[2].position;
  return quad[1].position.y == top_left.y && quad[3].position.x == top_left.x &&
         quad[1].position.x == bottom_right.x && quad[3].position.y == bottom_right.y &&
         top_left.x <= 0 && top_left.y <= 0 && bottom_right.x >= size.x && bottom_right.y >= size.y;
}

}  // namespace sdl
