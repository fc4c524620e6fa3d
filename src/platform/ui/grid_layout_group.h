#pragma once
#include <cstdint>

#include "platform/ui/layout_group.h"

namespace vn::ui {

/// Children in cells of `cellSize`, filled left to right and then top to bottom.
class GridLayoutGroup : public LayoutGroup {
  VN_COMPONENT(GridLayoutGroup, LayoutGroup)

 public:
  enum class Constraint : uint8_t {
    Flexible,          ///< as many columns as the width holds
    FixedColumnCount,  ///< constraintCount columns
    FixedRowCount,     ///< constraintCount rows
  };

  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  /// Columns used for `childCount` children in a rectangle `width` wide.
  int ColumnCount(float width, int childCount) const;
  Vec2 PreferredSize(RectTransform& self) override;
  void Arrange(RectTransform& self, const Rect& rect) override;
};

}  // namespace vn::ui
