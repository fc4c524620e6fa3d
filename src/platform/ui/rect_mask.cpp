/*
 * Defines a marker component whose field table stays empty.
 */
#include "platform/ui/rect_mask.h"

#include "platform/scene/field_table.h"

namespace vn::ui {

void RectMask::Reflect(FieldTable<RectMask>&) {}
VN_DEFINE_COMPONENT(RectMask)

}  // namespace vn::ui
