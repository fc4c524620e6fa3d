/*
 * Registers the refill popup as a component with no reflected fields of its own.
 */
#include "ui/popups/ui_popup_reffil_item_support_controller.h"

#include "platform/scene/field_table.h"

void UIPopupReffilItemSupportController::Reflect(vn::FieldTable<UIPopupReffilItemSupportController>&) {}
VN_DEFINE_COMPONENT(UIPopupReffilItemSupportController)
