/*
 * Gives popups a common life cycle. Show raises the controller's popup flag, activates the object
 * and slides the title, and Hide lowers the flag and deactivates. Start hands over to
 * OnCustomStart and Update polls the back key, so a derived class that overrides either must call
 * the base.
 */
#include "ui/ui_popup_base.h"

#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "platform/tween/tweens.h"
#include "ui/back_key.h"

void UIPopupBase::Reflect(vn::FieldTable<UIPopupBase>& f) {
  f.Field("popupType", &UIPopupBase::popupType)
      .Field("txtTitle", &UIPopupBase::txtTitle)
      .Field("isCanBack", &UIPopupBase::isCanBack);
}
VN_DEFINE_COMPONENT(UIPopupBase)

void UIPopupBase::Show() {
  if (GameController* controller = GameController::Instance()) controller->SetPopupShowing(true);
  gameObject()->SetActive(true);
  SlideTitleIn();
}

void UIPopupBase::SlideTitleIn() {
  if (!txtTitle) return;
  // The tween keeps its own reference and looks the title up at each step, so a title destroyed
  // during the slide is skipped.
  vn::Ref<vn::ui::Text> title = txtTitle;
  Tweens().Value(POS_Y_BEGIN, POS_Y_SHOW, TIME_MOVE, [title](float y) {
    if (vn::ui::Text* text = title.Get()) {
      const vn::Vec3 p = text->transform().LocalPosition();
      text->transform().SetLocalPosition({p.x, y, p.z});
    }
  }).SetTag(this);
}

void UIPopupBase::Hide() {
  if (GameController* controller = GameController::Instance()) controller->SetPopupShowing(false);
  gameObject()->SetActive(false);
}

void UIPopupBase::ResetCanBack() { isCanBack = !isCanBack; }

void UIPopupBase::Start() { OnCustomStart(); }

void UIPopupBase::Update() {
  BackKey::Poll(*this, isCanBack, [this] { ResetCanBack(); }, [this] { EventBack(); });
}

void UIPopupBase::OnDestroy() { Tweens().Kill(this); }
