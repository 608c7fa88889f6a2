// Small value types for positions, sizes, colours and affine transforms.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }

  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr bool operator==(Vec3, Vec3) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

// Colour channels from 0 to 1; FromBytes takes the 0 to 255 values the game's tables use.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  friend constexpr bool operator==(Color, Color) = default;
};

inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// An affine 3D transform: a 3x3 linear part (columns) and a translation.
struct Affine {
  Vec3 cx{1, 0, 0};
  Vec3 cy{0, 1, 0};
  Vec3 cz{0, 0, 1};
  Vec3 t{0, 0, 0};

  Vec3 Apply(Vec3 p) const { return cx * p.x + cy * p.y + cz * p.z + t; }
  Vec3 ApplyLinear(Vec3 v) const { return cx * v.x + cy * v.y + cz * v.z; }
  friend Affine operator*(const Affine& a, const Affine& b) {
    return {a.ApplyLinear(b.cx), a.ApplyLinear(b.cy), a.ApplyLinear(b.cz), a.Apply(b.t)};
  }
  // Translation, then rotation by Euler angles in degrees (z, then x, then y, applied to the
  // point in that order), then scale: the usual order for scene nodes.
  static Affine FromTrs(Vec3 position, Vec3 euler_degrees, Vec3 scale);
  // Inverse of an invertible transform; a degenerate one (a zero scale) gives the zero map.
  Affine Inverse() const;
};

}  // namespace engine
