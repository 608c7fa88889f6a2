// The placement of a scene node: position, Euler rotation and scale, plus the rect of UI nodes
// (anchors, pivot, anchored position, size). World positions are screen pixels, origin bottom
// left, y up; local positions and rect sizes are canvas units of the parent.
#pragma once

#include "platform/engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 position() const;
  void SetPosition(Vec3 p);

  // Rotation in degrees about x, y and z (z is the screen normal, counter-clockwise).
  Vec3 localEulerAngles() const { return euler_; }
  void SetLocalEulerAngles(Vec3 degrees) {
    euler_ = degrees;
    Invalidate();
  }
  Vec3 localScale() const { return scale_; }
  void SetLocalScale(Vec3 s) {
    scale_ = s;
    Invalidate();
  }
  // World scale of the node, ignoring any skew from rotated ancestors.
  Vec3 lossyScale() const;
  // The node's +y axis on the screen, unit length.
  Vec3 up() const;

  const Affine& localToWorld() const;
  Affine worldToLocal() const { return localToWorld().Inverse(); }

  // Rect. A node made without a rect has a zero size, and its local position is stored as given.
  bool hasRect() const { return has_rect_; }
  void SetHasRect(bool on);
  Vec2 anchorMin() const { return anchor_min_; }
  Vec2 anchorMax() const { return anchor_max_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchored_.xy(); }
  Vec2 sizeDelta() const { return size_delta_; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 pivot);
  void SetAnchoredPosition(Vec2 p);
  void SetSizeDelta(Vec2 size);
  // The rect's size in canvas units: the parent's size over the anchors plus sizeDelta.
  Vec2 size() const;
  // Sets sizeDelta so that size() becomes `size` with the current anchors.
  void SetSize(Vec2 size);
  float width() const { return size().x; }
  float height() const { return size().y; }

 private:
  friend class GameObject;
  // Inline, as tweens write thousands of nodes a frame: a node already dirty has nothing to do.
  void Invalidate() {
    if (!dirty_)
      InvalidateSubtree();
  }
  void InvalidateSubtree();
  void Refresh() const;
  // Where the pivot sits in the parent's local space when anchoredPosition is zero.
  Vec2 AnchorOffset() const;

  GameObject& owner_;
  bool has_rect_ = true;
  Vec3 anchored_{};  // anchored position and z; for nodes without a rect, the local position
  Vec3 euler_{};
  Vec3 scale_{1, 1, 1};
  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 size_delta_{100, 100};

  mutable bool dirty_ = true;
  mutable Affine world_;
  mutable Vec2 size_cache_;
};

}  // namespace engine
