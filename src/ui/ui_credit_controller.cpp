/*
 * Scrolls a board upward on each enable and restores it on each disable. OnCustomStart has to run
 * before the board first moves, as it records the position that OnDisable returns to.
 */
#include "ui/ui_credit_controller.h"

#include "platform/scene/field_table.h"
#include "platform/tween/tweens.h"
#include "ui/ui_elements.h"

void UICreditController::Reflect(vn::FieldTable<UICreditController>& f) {
  f.Field("trsContent", &UICreditController::trsContent)
      .Field("durationMoveY", &UICreditController::durationMoveY)
      .Field("btnBackToSetting", &UICreditController::btnBackToSetting);
}
VN_DEFINE_COMPONENT(UICreditController)

void UICreditController::OnCustomStart() {
  if (vn::GameObject* board = trsContent.Get()) posDefault = board->transform.LocalPosition();
  UIElements::Bind(btnBackToSetting, [this] { Hide(); });
}

void UICreditController::OnEnable() {
  isShow = true;
  vn::GameObject* board = trsContent.Get();
  if (!board) return;
  // From a start height of 0 the board would move 2500 units in 20 seconds, a steady 125 per
  // second.
  Tweens().LocalMoveY(board, SCROLL_END_Y, durationMoveY)
      .SetEase(vn::Ease::Linear)
      .SetDelay(SCROLL_DELAY)
      .SetTag(this);
}

void UICreditController::OnDisable() {
  isShow = false;
  // Tweens are stopped by tag and by board before the reset; one left running would move the board
  // again.
  Tweens().Kill(this);
  if (vn::GameObject* board = trsContent.Get()) {
    Tweens().Kill(board);
    board->transform.SetLocalPosition(posDefault);
  }
}
