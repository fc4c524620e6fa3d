#pragma once
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "ui/ui_popup_base.h"

/// The pause popup: home, resume, retry, and the music and sound switches. It does not stop the beats.
class UIPopupPauseController : public UIPopupBase {
  VN_COMPONENT(UIPopupPauseController, UIPopupBase)

  static constexpr float BACK_ARM_DELAY = 0.2f;

  vn::Ref<vn::ui::Button> btnHome;
  vn::Ref<vn::ui::Button> btResume;
  vn::Ref<vn::ui::Button> btnReTry;
  vn::Ref<vn::ui::Toggle> toggleMusic;
  vn::Ref<vn::ui::Toggle> toggleSound;
  /// The popup's own gate, apart from UIPopupBase::isCanBack (which it hides): the back key resumes only
  /// from 0.2 s after opening.
  bool isCanBack = false;

  void OnClickBtnHome();
  void OnClickBtnResume();
  void OnClickBtnRetry();
  void ResetToBack();

  void OnCustomStart() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void EventBack() override;
};
