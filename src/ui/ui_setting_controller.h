#pragma once
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "ui/ui_screen_base.h"

/// Settings: the music, sound, vibration and notification switches, sign-in, cloud save, support, rating,
/// more games, credits, privacy and language.
class UISettingController : public UIScreenBase {
  VN_COMPONENT(UISettingController, UIScreenBase)

  vn::Ref<vn::ui::Button> btnBackToMain;
  vn::Ref<vn::ui::Button> btnFb;
  vn::Ref<vn::ui::Button> btnLogin;
  vn::Ref<vn::ui::Button> btnCloud;
  vn::Ref<vn::ui::Button> btnSupport;
  vn::Ref<vn::ui::Button> btnRate;
  vn::Ref<vn::ui::Button> btnMoreGame;
  vn::Ref<vn::ui::Button> btnCredit;
  vn::Ref<vn::ui::Button> btnProvacy;
  vn::Ref<vn::ui::Button> btnLanguage;
  vn::Ref<vn::ui::Toggle> toggleMusic;
  vn::Ref<vn::ui::Toggle> toggleSound;
  vn::Ref<vn::ui::Toggle> toggleVibration;
  vn::Ref<vn::ui::Toggle> toggleNotification;
  std::shared_ptr<vn::Sprite> cloudOn;
  std::shared_ptr<vn::Sprite> cloudOff;
  std::shared_ptr<vn::Sprite> fbOn;
  std::shared_ptr<vn::Sprite> fbOff;
  std::shared_ptr<vn::Sprite> loginOn;
  std::shared_ptr<vn::Sprite> loginOff;
  std::shared_ptr<vn::Sprite> loginAppleOn;   ///< carried, not shown
  std::shared_ptr<vn::Sprite> loginAppleOff;  ///< carried, not shown

  void OnCustomStart() override;
  /// Each switch shows its stored preference (on above 0, default 1).
  void OnEnable() override;
  void OnClickBtnBackToMain();

 protected:
  /// As Back, unless a popup is open or another screen (the credits) is up beside this one.
  void EventBack() override;
};
