// Transform arithmetic with a cached world matrix that is invalidated down the subtree.
#include "platform/engine/core/transform.h"

#include "platform/engine/core/game_object.h"

namespace engine {

namespace {
const Transform* ParentTransform(const GameObject& owner) {
  return owner.parent() != nullptr ? &owner.parent()->transform() : nullptr;
}
}  // namespace

void Transform::InvalidateSubtree() {
  // A dirty node's descendants are always dirty too, so the walk stops at them.
  dirty_ = true;
  // Holds because Refresh brings the parent up to date before clearing a node's own flag, so a
  // clean node has clean ancestors.
  for (std::size_t i = 0; i < owner_.childCount(); ++i)
    owner_.child(i)->transform().Invalidate();
}

Vec2 Transform::AnchorOffset() const {
  const Transform* parent = ParentTransform(owner_);
  if (!has_rect_ || parent == nullptr || !parent->has_rect_)
    return {};
  const Vec2 parent_size = parent->size();
  // The point between the anchors picked by this node's pivot, as a fraction of the parent. With
  // both anchors at (1, 1), a parent of 200 x 100 and parent pivot (0.5, 0.5), the offset is (100,
  // 50).
  const Vec2 reference{Lerp(anchor_min_.x, anchor_max_.x, pivot_.x),
                       Lerp(anchor_min_.y, anchor_max_.y, pivot_.y)};
  return (reference - parent->pivot_) * parent_size;
}

void Transform::Refresh() const {
  if (!dirty_)
    return;
  const Transform* parent = ParentTransform(owner_);
  if (has_rect_) {
    Vec2 parent_size{};
    if (parent != nullptr && parent->has_rect_)
      parent_size = parent->size();
    // Anchors 0 to 1 across a parent 200 wide with a size delta of -20 give 180. Equal anchors, or
    // a parent without a rect, leave just the size delta.
    size_cache_ = (anchor_max_ - anchor_min_) * parent_size + size_delta_;
  } else {
    size_cache_ = {};
  }
  const Vec2 offset = AnchorOffset();
  const Affine local = Affine::FromTrs(
      {anchored_.x + offset.x, anchored_.y + offset.y, anchored_.z}, euler_, scale_);
  world_ = parent != nullptr ? parent->localToWorld() * local : local;
  dirty_ = false;
}

Vec3 Transform::localPosition() const {
  const Vec2 offset = AnchorOffset();
  return {anchored_.x + offset.x, anchored_.y + offset.y, anchored_.z};
}

void Transform::SetLocalPosition(Vec3 p) {
  const Vec2 offset = AnchorOffset();
  // The inverse of localPosition: with an anchor offset of 100, a local x of 130 is stored as 30.
  anchored_ = {p.x - offset.x, p.y - offset.y, p.z};
  Invalidate();
}

Vec3 Transform::position() const {
  return localToWorld().t;
}

void Transform::SetPosition(Vec3 p) {
  const Transform* parent = ParentTransform(owner_);
  SetLocalPosition(parent != nullptr ? parent->worldToLocal().Apply(p) : p);
}

Vec3 Transform::lossyScale() const {
  const Affine& m = localToWorld();
  const auto sign = [](float v) { return v < 0.0f ? -1.0f : 1.0f; };
  // Length drops the sign, so it is taken from the node's own scale.
  return {m.cx.Length() * sign(scale_.x), m.cy.Length() * sign(scale_.y),
          m.cz.Length() * sign(scale_.z)};
}

Vec3 Transform::up() const {
  const Vec3 axis = localToWorld().cy;
  const float length = axis.Length();
  // A zero scale leaves no direction to normalise, so plain up is returned instead of dividing by
  // zero.
  return length > 0.0f ? axis * (1.0f / length) : Vec3{0, 1, 0};
}

const Affine& Transform::localToWorld() const {
  Refresh();
  return world_;
}

void Transform::SetHasRect(bool on) {
  if (has_rect_ == on)
    return;
  // Read before the flag flips, because the anchor offset depends on it; writing it back below
  // keeps the node in place.
  const Vec3 local = localPosition();
  has_rect_ = on;
  if (!on)
    size_delta_ = {};
  anchored_ = {};
  SetLocalPosition(local);
}

void Transform::SetAnchors(Vec2 min, Vec2 max) {
  anchor_min_ = min;
  anchor_max_ = max;
  Invalidate();
}

void Transform::SetPivot(Vec2 pivot) {
  pivot_ = pivot;
  Invalidate();
}

void Transform::SetAnchoredPosition(Vec2 p) {
  anchored_.x = p.x;
  anchored_.y = p.y;
  Invalidate();
}

void Transform::SetSizeDelta(Vec2 size) {
  size_delta_ = size;
  Invalidate();
}

Vec2 Transform::size() const {
  Refresh();
  return size_cache_;
}

void Transform::SetSize(Vec2 size) {
  const Vec2 current = this->size();
  // Only the difference is added, so the anchors' share stays: size 180 with delta -20, set to
  // 150, gives delta -50.
  SetSizeDelta(size_delta_ + (size - current));
}

}  // namespace engine
