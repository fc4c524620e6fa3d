/*
 * Places children in equal cells, row by row. ColumnCount turns the constraint into a number of
 * columns for both measuring and arranging, and the rows follow from it.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/field_table.h"

namespace vn::ui {

void GridLayoutGroup::Reflect(FieldTable<GridLayoutGroup>& f) {
  f.Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}
VN_DEFINE_COMPONENT(GridLayoutGroup)

int GridLayoutGroup::ColumnCount(float width, int childCount) const {
  // Minimums of 1 keep the divisions by the count, and the callers' divisions by the columns, away
  // from zero.
  int n = std::max(1, childCount);
  int count = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return count;
    case Constraint::FixedRowCount:
      // Rounds up: 7 children in 3 rows need 3 columns.
      return (n + count - 1) / count;
    case Constraint::Flexible:
    default: {
      float step = cellSize.x + spacing.x;
      // The last column has no gap after it, so one spacing is added before dividing: cells of 100
      // with gaps of 10 in 320 units give 330 / 110 = 3. The small term absorbs float rounding at
      // an exact fit.
      int fit = step > 0 ? static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) / step)) : n;
      return std::clamp(fit, 1, n);
    }
  }
}

Vec2 GridLayoutGroup::PreferredSize(RectTransform& self) {
  int n = static_cast<int>(LayoutChildren(self).size());
  float width = self.Size().x;
  int cols = ColumnCount(width, n);
  int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  auto span = [](int cells, float cell, float gap) { return cells <= 0 ? 0 : cells * cell + (cells - 1) * gap; };
  // Flexible columns derive from the current width, so that width is reported back unchanged.
  float preferredWidth = constraint == Constraint::Flexible ? width : span(cols, cellSize.x, spacing.x) + padding.Horizontal();
  return {preferredWidth, span(rows, cellSize.y, spacing.y) + padding.Vertical()};
}

void GridLayoutGroup::Arrange(RectTransform& self, const Rect& rect) {
  auto children = LayoutChildren(self);
  if (children.empty()) return;
  int n = static_cast<int>(children.size());
  // Capped at the child count so that alignment works on the cells in use: 2 children with 5 fixed
  // columns are centred as 2.
  int cols = std::min(ColumnCount(rect.width, n), n);
  int rows = (n + cols - 1) / cols;
  float usedW = cols * cellSize.x + (cols - 1) * spacing.x;
  float usedH = rows * cellSize.y + (rows - 1) * spacing.y;
  // Free space is shared out by the alignment: 400 wide without padding and 320 used leaves 80,
  // and a fraction of 0.5 starts at 40.
  float left = padding.left + (rect.width - padding.Horizontal() - usedW) * AnchorFractionX(childAlignment);
  float top = padding.top + (rect.height - padding.Vertical() - usedH) * AnchorFractionDown(childAlignment);
  for (int i = 0; i < n; ++i) {
    int col = i % cols, row = i / cols;
    PlaceChild(*children[i], left + col * (cellSize.x + spacing.x), top + row * (cellSize.y + spacing.y), cellSize);
  }
}

}  // namespace vn::ui
