#pragma once
#include "platform/core/math.h"
#include "platform/render/affine2.h"
#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace vn::ui {

class Canvas;

enum class RectAxis : uint8_t { Horizontal, Vertical };

/// The rectangle of a user-interface element in its parent's rectangle, in canvas units with y up.
/// The anchors are fractions of the parent's rectangle; the element's size is the anchored span plus
/// `sizeDelta`; `pivot` (fractions of the element's own rectangle) is the point placed at the anchored
/// position, which is measured from the anchor reference point (the anchors blended by the pivot).
///
/// The anchored position is what is kept: when the parent changes size, the element follows its anchors.
/// The GameObject's transform.localPosition (the pivot in the parent's space, origin at the parent's pivot)
/// is kept in step with it at every layout, and a move of localPosition made by other code (a tween, a
/// slide-in) is taken as the same move of the anchored position.
class RectTransform : public Component {
  VN_COMPONENT(RectTransform, Component)

 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 AnchoredPosition();
  void SetAnchoredPosition(Vec2 position);
  /// Sets both anchors to `anchor` (a fixed point of the parent).
  void SetAnchors(Vec2 anchor) { anchorMin = anchorMax = anchor; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  /// Size of the rectangle now, in canvas units.
  Vec2 Size() const;
  /// Changes sizeDelta so that the rectangle gets this size with the current anchors.
  void SetSize(Vec2 size);
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  /// The rectangle in this element's own space: (x, y) is its bottom-left corner relative to the pivot.
  Rect GetRect() const;
  /// Same, for a parent rectangle of the given size (the layout pass has it at hand).
  Rect RectForParentSize(Vec2 parentSize) const;

  /// The RectTransform of the parent object; null at the top of a canvas.
  RectTransform* ParentRect() const;
  /// The nearest Canvas on this object or above it; null outside a canvas.
  Canvas* FindCanvas() const;
  /// This element's space -> window pixels (origin top-left, y down), through the transforms up to the canvas.
  Affine2 LocalToScreen() const;
  /// Window pixels -> this element's space; false when the element is collapsed to nothing.
  bool ScreenPointToLocal(Vec2 screenPoint, Vec2& localPoint) const;
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  /// Axis-aligned bounds in window pixels of the rectangle as drawn.
  Rect ScreenBounds() const;

  /// Layout groups: sets the anchored position, dropping any pending move of localPosition (the group
  /// owns the place); localPosition follows at the next layout.
  void SetLayoutPosition(Vec2 position);
  /// Layout: places the pivot for a parent rectangle (in the parent's space) and keeps localPosition in
  /// step. Called by the canvas for every element, parents first.
  void SyncPosition(const Rect& parentRect);

  /// Axis-aligned bounds of `rect` mapped by `m`.
  static Rect MappedBounds(const Affine2& m, const Rect& rect);
  /// The transform's xy mapping (local position, rotation and scale) as a 2D map.
  static Affine2 LocalAffine(const GameObject& object);

 private:
  Vec2 AnchorReference(const Rect& parentRect) const;
  Rect ParentRectNow() const;

  Vec2 anchoredPosition_;
  Vec2 lastLocal_;       // localPosition.xy as last written or seen by SyncPosition
  bool synced_ = false;  // false until the first sync: until then the anchored position wins
};

}  // namespace vn::ui
