#pragma once
#include "platform/ui/layout_group.h"

namespace vn::ui {

/// Children in one row or one column, `spacing` apart. Along the line a child keeps its own size, or
/// takes its preferred size when the group controls that axis; across the line it keeps its size, or
/// fills the space inside the padding when the group controls that axis.
class LinearLayoutGroup : public LayoutGroup {
  VN_ABSTRACT_COMPONENT(LinearLayoutGroup, LayoutGroup)

 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;

  Vec2 PreferredSize(RectTransform& self) override;
  void Arrange(RectTransform& self, const Rect& rect) override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  Vec2 ChildSize(RectTransform& child, Vec2 parentSize) const;
  bool vertical_;
};

}  // namespace vn::ui
