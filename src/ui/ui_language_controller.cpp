/*
 * Runs a language screen whose one wired control is the back button. The button and the back key
 * both end in OnClickBtnBackToMain, which hides this screen and asks for no other.
 */
#include "ui/ui_language_controller.h"

#include "platform/scene/field_table.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

void UILanguageController::Reflect(vn::FieldTable<UILanguageController>& f) {
  f.Field("btnBackToMain", &UILanguageController::btnBackToMain)
      .Field("scrollMain", &UILanguageController::scrollMain)
      .Field("languageItem", &UILanguageController::languageItem)
      .Field("trsContent", &UILanguageController::trsContent);
}
VN_DEFINE_COMPONENT(UILanguageController)

void UILanguageController::OnCustomStart() {
  UIElements::Bind(btnBackToMain, [this] { OnClickBtnBackToMain(); });
}

void UILanguageController::OnEnable() {
  // Runs at each enable, so the scroll position from an earlier visit is not kept.
  if (vn::ui::ScrollRect* scroll = scrollMain.Get()) scroll->SetVerticalNormalizedPosition(1);
}

void UILanguageController::OnClickBtnBackToMain() {
  UISound::Play(EIDSoundEffect::Back_Button);
  Hide();
}
