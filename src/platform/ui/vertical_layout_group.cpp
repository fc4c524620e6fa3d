/*
 * Supplies the component definitions for a column layout that reflects no fields of its own.
 */
#include "platform/ui/vertical_layout_group.h"

#include "platform/scene/field_table.h"

namespace vn::ui {

void VerticalLayoutGroup::Reflect(FieldTable<VerticalLayoutGroup>&) {}
VN_DEFINE_COMPONENT(VerticalLayoutGroup)

}  // namespace vn::ui
