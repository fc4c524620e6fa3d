/*
 * Derives a list holder's height from its child count and grid metrics; nothing here watches the
 * children, so FillSize must be called again when they change.
 */
#include "ui/scroll_content_fill_size.h"

#include "platform/scene/field_table.h"
#include "platform/ui/rect_transform.h"

void ScrollContentFillSize::Reflect(vn::FieldTable<ScrollContentFillSize>& f) {
  f.Field("grid", &ScrollContentFillSize::grid);
}
VN_DEFINE_COMPONENT(ScrollContentFillSize)

void ScrollContentFillSize::FillSize(int numberCol) {
  vn::ui::GridLayoutGroup* layout = grid.Get();
  auto* rect = GetComponent<vn::ui::RectTransform>();
  if (!layout || !rect || numberCol <= 0) return;
  // Integer division: 7 children in 3 columns give 2 + 1 = 3 rows.
  const int rows = static_cast<int>(gameObject()->childCount()) / numberCol + 1;
  rect->SetSize({0, (layout->cellSize.y + layout->spacing.y) * static_cast<float>(rows)});
}
