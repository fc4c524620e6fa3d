/*
 * Gives full screens their shared start, back-key polling and tween cleanup, leaving the wiring
 * and the back action to derived classes.
 */
#include "ui/ui_screen_base.h"

#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "platform/tween/tweens.h"
#include "ui/back_key.h"

void UIScreenBase::Reflect(vn::FieldTable<UIScreenBase>& f) {
  f.Field("screenType", &UIScreenBase::screenType).Field("isCanBack", &UIScreenBase::isCanBack);
}
VN_DEFINE_COMPONENT(UIScreenBase)

void UIScreenBase::Show() {
  // Recorded before activation, so code that runs on activation already finds this screen current.
  if (GameController* controller = GameController::Instance()) controller->SetCurrentScreenType(screenType);
  gameObject()->SetActive(true);
}

void UIScreenBase::Hide() { gameObject()->SetActive(false); }

// Flips instead of setting, so an unpaired call would leave the back key switched off.
void UIScreenBase::ResetCanBack() { isCanBack = !isCanBack; }

void UIScreenBase::Start() { OnCustomStart(); }

void UIScreenBase::Update() {
  BackKey::Poll(*this, isCanBack, [this] { ResetCanBack(); }, [this] { EventBack(); });
}

void UIScreenBase::OnDestroy() { Tweens().Kill(this); }
