#pragma once
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "ui/ui_screen_base.h"

/// The language list.
class UILanguageController : public UIScreenBase {
  VN_COMPONENT(UILanguageController, UIScreenBase)

  vn::Ref<vn::ui::Button> btnBackToMain;
  vn::Ref<vn::ui::ScrollRect> scrollMain;
  vn::Ref<vn::GameObject> languageItem;  ///< entry template
  vn::Ref<vn::GameObject> trsContent;    ///< the entries

  void OnCustomStart() override;
  void OnEnable() override;
  /// Back-button sound, then hides the screen.
  void OnClickBtnBackToMain();

 protected:
  void EventBack() override { OnClickBtnBackToMain(); }
};
