/*
 * Defines the row layout's component type, which adds no reflected fields.
 */
#include "platform/ui/horizontal_layout_group.h"

#include "platform/scene/field_table.h"

namespace vn::ui {

void HorizontalLayoutGroup::Reflect(FieldTable<HorizontalLayoutGroup>&) {}
VN_DEFINE_COMPONENT(HorizontalLayoutGroup)

}  // namespace vn::ui
