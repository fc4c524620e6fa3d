/*
 * Spins the icon with one endless tween, started on enable and killed through its tag on disable.
 */
#include "ui/popups/ui_popup_waiting_controller.h"

#include "platform/scene/field_table.h"
#include "platform/tween/tweens.h"

void UIPopupWaitingController::Reflect(vn::FieldTable<UIPopupWaitingController>& f) {
  f.Field("trsIconWaiting", &UIPopupWaitingController::trsIconWaiting);
}
VN_DEFINE_COMPONENT(UIPopupWaitingController)

void UIPopupWaitingController::OnEnable() {
  vn::GameObject* icon = trsIconWaiting.Get();
  if (!icon) return;
  // Each loop adds another -180 degrees to the last, so a full turn takes 0.4 s; linear easing
  // avoids a slowdown between loops.
  Tweens().RotateBy(icon, {0, 0, -180}, HALF_TURN_SECONDS)
      .SetEase(vn::Ease::Linear)
      .SetLoops(-1, vn::LoopType::Incremental)
      .SetTag(this);
}

void UIPopupWaitingController::OnDisable() { Tweens().Kill(this); }
