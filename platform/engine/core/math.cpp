// Affine transform construction and inversion.
#include "platform/engine/core/math.h"

#include <numbers>

namespace engine {

namespace {

// Builds affine maps from position, angles and scale, and inverts them. Matrices are stored as
// columns, so each rotation helper lists where the x, y and z axes land, and in a product the
// right-hand factor acts on the point first.
Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Affine RotationX(float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {{1, 0, 0}, {0, c, s}, {0, -s, c}, {}};
}
Affine RotationY(float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}, {}};
}
Affine RotationZ(float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {}};
}

}  // namespace

Affine Affine::FromTrs(Vec3 position, Vec3 euler_degrees, Vec3 scale) {
  constexpr float kToRadians = std::numbers::pi_v<float> / 180.0f;
  Affine m;
  if (euler_degrees.x == 0.0f && euler_degrees.y == 0.0f) {
    // The common 2D case: one rotation about the screen normal.
    m = RotationZ(euler_degrees.z * kToRadians);
  } else {
    m = RotationY(euler_degrees.y * kToRadians) * RotationX(euler_degrees.x * kToRadians) *
        RotationZ(euler_degrees.z * kToRadians);
  }
  // Scaling the columns makes scale act before rotation: with x scale 2 and 90 degrees about z,
  // (1, 0, 0) goes to about (0, 2, 0).
  m.cx = m.cx * scale.x;
  m.cy = m.cy * scale.y;
  m.cz = m.cz * scale.z;
  m.t = position;
  return m;
}

Affine Affine::Inverse() const {
  // Rows of the inverse linear part are the cross products of the columns over the determinant.
  const Vec3 r0 = Cross(cy, cz);
  const Vec3 r1 = Cross(cz, cx);
  const Vec3 r2 = Cross(cx, cy);
  const float det = Dot(cx, r0);
  // A NaN or infinite determinant also gives the zero map.
  if (det == 0.0f || !std::isfinite(det)) {
    return {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  }
  const float inv = 1.0f / det;
  Affine out;
  // The r vectors are rows but Affine stores columns, so each column takes one component from all
  // three.
  out.cx = {r0.x * inv, r1.x * inv, r2.x * inv};
  out.cy = {r0.y * inv, r1.y * inv, r2.y * inv};
  out.cz = {r0.z * inv, r1.z * inv, r2.z * inv};
  // Undoing p = L*q + t gives q = inv(L)*p - inv(L)*t, so the columns must be set first.
  out.t = out.ApplyLinear(t) * -1.0f;
  return out;
}

}  // namespace engine
