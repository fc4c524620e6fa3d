#pragma once
#include "platform/scene/behaviour.h"
#include "platform/ui/grid_layout_group.h"

/// Sizes a list's holder to the rows of its grid, so the list scrolls exactly to its last row.
class ScrollContentFillSize : public vn::Behaviour {
  VN_COMPONENT(ScrollContentFillSize, vn::Behaviour)

  vn::Ref<vn::ui::GridLayoutGroup> grid;

  /// Height (cell height + vertical spacing) x (children / numberCol + 1); width 0 (the anchors give it).
  void FillSize(int numberCol);
};
