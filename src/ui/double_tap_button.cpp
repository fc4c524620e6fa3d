/*
 * Passes pointer events on to the game controller as a double-tap flag, and does nothing while
 * there is no controller.
 */
#include "ui/double_tap_button.h"

#include "flow/game_controller.h"
#include "platform/scene/field_table.h"

void DoubleTapButton::Reflect(vn::FieldTable<DoubleTapButton>&) {}
VN_DEFINE_COMPONENT(DoubleTapButton)

void DoubleTapButton::OnPointerClick(vn::ui::PointerEventData& data) {
  // Two or more clicks set the flag, so a third quick tap still counts; a single click clears it.
  if (GameController* controller = GameController::Instance()) controller->SetDoubleTap(data.clickCount > 1);
}

void DoubleTapButton::OnPointerUp(vn::ui::PointerEventData&) {
  if (GameController* controller = GameController::Instance()) controller->SetDoubleTap(false);
}

void DoubleTapButton::OnPointerExit(vn::ui::PointerEventData&) {
  if (GameController* controller = GameController::Instance()) controller->SetDoubleTap(false);
}
