#pragma once
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/ui/rect_offset.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_anchor.h"

namespace vn::ui {

/// Places the active children of its object. The canvas asks for the preferred size (content-size
/// fitters, enclosing groups) and then for the arrangement, parents before children.
class LayoutGroup : public Behaviour {
  VN_ABSTRACT_COMPONENT(LayoutGroup, Behaviour)

 public:
  RectOffset padding;
  /// Where the children sit when they leave room in the rectangle.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// The size that holds every child with padding and spacing.
  virtual Vec2 PreferredSize(RectTransform& self) = 0;
  /// Sets the children's anchors (to the top-left corner), positions and sizes inside `self`, whose
  /// rectangle is `rect`.
  virtual void Arrange(RectTransform& self, const Rect& rect) = 0;

  /// The children that take part: active, with a RectTransform, in child order.
  static std::vector<RectTransform*> LayoutChildren(const RectTransform& self);
  /// An element's natural size: its enabled layout group's preferred size, else its first enabled
  /// graphic's, else its current size.
  static Vec2 PreferredSizeOf(RectTransform& element);

 protected:
  /// Puts `child` with its top-left corner at (left, top) from the parent's top-left corner (y down) and
  /// gives it `size`.
  static void PlaceChild(RectTransform& child, float left, float top, Vec2 size);
};

}  // namespace vn::ui
