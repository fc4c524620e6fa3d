/*
 * Resizes an element to its preferred size, settling the width before the height.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/scene/field_table.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace vn::ui {

void ContentSizeFitter::Reflect(FieldTable<ContentSizeFitter>& f) {
  f.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}
VN_DEFINE_COMPONENT(ContentSizeFitter)

void ContentSizeFitter::Fit(RectTransform& self) {
  if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
  Vec2 preferred = LayoutGroup::PreferredSizeOf(self);
  if (horizontalFit == FitMode::PreferredSize) self.SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
  // Text wraps at the width just fitted.
  if (verticalFit == FitMode::PreferredSize) {
    // The first measurement was taken at the old width. A text narrowed from 300 to 200 units can
    // need more lines, so the earlier height would be too small.
    if (horizontalFit == FitMode::PreferredSize) preferred = LayoutGroup::PreferredSizeOf(self);
    self.SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
  }
}

}  // namespace vn::ui
