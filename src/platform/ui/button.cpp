/*
 * Runs the button's listeners on a left click or a call from code, both through the same active
 * and interactable check.
 */
#include "platform/ui/button.h"

#include "platform/scene/field_table.h"

namespace vn::ui {

void Button::Reflect(FieldTable<Button>&) {}
VN_DEFINE_COMPONENT(Button)

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke(this);
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  Press();
}

}  // namespace vn::ui
