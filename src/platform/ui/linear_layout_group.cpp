/*
 * Measures and arranges children in one line, with `vertical_` choosing which axis is the main
 * one. Both passes take the same child list and get main-axis sizes from ChildSize, but treat a
 * controlled cross axis differently: PreferredSize asks for the child's natural size, while
 * Arrange stretches the child to the padded space. Arrange needs the total length before it can
 * place the first child, so it measures all children first and places them in a second loop.
 */
#include "platform/ui/linear_layout_group.h"

#include <algorithm>

#include "platform/scene/field_table.h"

namespace vn::ui {

void LinearLayoutGroup::Reflect(FieldTable<LinearLayoutGroup>& f) {
  f.Field("spacing", &LinearLayoutGroup::spacing)
      .Field("childControlWidth", &LinearLayoutGroup::childControlWidth)
      .Field("childControlHeight", &LinearLayoutGroup::childControlHeight);
}
VN_DEFINE_COMPONENT(LinearLayoutGroup)

Vec2 LinearLayoutGroup::ChildSize(RectTransform& child, Vec2 parentSize) const {
  // Once PlaceChild has made the anchors coincide, this is simply sizeDelta, whatever the parent
  // size.
  Rect current = child.RectForParentSize(parentSize);
  Vec2 size{current.width, current.height};
  bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  if (controlMain) {
    Vec2 preferred = PreferredSizeOf(child);
    (vertical_ ? size.y : size.x) = vertical_ ? preferred.y : preferred.x;
  }
  return size;
}

Vec2 LinearLayoutGroup::PreferredSize(RectTransform& self) {
  auto children = LayoutChildren(self);
  float along = 0, across = 0;
  Vec2 selfSize = self.Size();
  for (RectTransform* child : children) {
    Vec2 size = ChildSize(*child, selfSize);
    bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    if (controlCross) size = vertical_ ? Vec2{PreferredSizeOf(*child).x, size.y} : Vec2{size.x, PreferredSizeOf(*child).y};
    along += vertical_ ? size.y : size.x;
    across = std::max(across, vertical_ ? size.x : size.y);
  }
  // Gaps lie only between children: three children get two. The check also keeps the unsigned
  // subtraction from wrapping on an empty list.
  if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
  return vertical_ ? Vec2{across + padding.Horizontal(), along + padding.Vertical()}
                   : Vec2{along + padding.Horizontal(), across + padding.Vertical()};
}

void LinearLayoutGroup::Arrange(RectTransform& self, const Rect& rect) {
  auto children = LayoutChildren(self);
  if (children.empty()) return;
  float innerW = rect.width - padding.Horizontal(), innerH = rect.height - padding.Vertical();
  std::vector<Vec2> sizes;
  float total = spacing * static_cast<float>(children.size() - 1);
  for (RectTransform* child : children) {
    Vec2 size = ChildSize(*child, {rect.width, rect.height});
    if (vertical_ && childControlWidth) size.x = innerW;
    if (!vertical_ && childControlHeight) size.y = innerH;
    total += vertical_ ? size.y : size.x;
    sizes.push_back(size);
  }
  // For a column 300 high with padding 10 above and below, spacing 5 and three children of 40,
  // innerH is 280 and total 130. With fy at 0.5 the cursor starts at 10 + 75 = 85.
  float fx = AnchorFractionX(childAlignment), fy = AnchorFractionDown(childAlignment);
  // Surplus (or overflow, when negative) is shared out by the alignment, as in a text box.
  float cursor = vertical_ ? padding.top + (innerH - total) * fy : padding.left + (innerW - total) * fx;
  for (size_t i = 0; i < children.size(); ++i) {
    Vec2 size = sizes[i];
    if (vertical_) {
      PlaceChild(*children[i], padding.left + (innerW - size.x) * fx, cursor, size);
      cursor += size.y + spacing;
    } else {
      PlaceChild(*children[i], cursor, padding.top + (innerH - size.y) * fy, size);
      cursor += size.x + spacing;
    }
  }
}

}  // namespace vn::ui
