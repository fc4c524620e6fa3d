#pragma once
#include <functional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/ui_popup_base.h"

/// The one confirm/notification popup every message goes through.
class UIPopupConfirmController : public UIPopupBase {
  VN_COMPONENT(UIPopupConfirmController, UIPopupBase)

  static constexpr const char* LABEL_CANCEL = "CANCEL";
  static constexpr const char* LABEL_OK = "OK";

  vn::Ref<vn::ui::Text> txtContent;
  vn::Ref<vn::ui::Button> btnCancel;
  vn::Ref<vn::ui::Button> btnConfirm;

  /// CANCEL (when `showCancel`) only closes; OK is shown only with an action and closes, then runs it.
  void Show(const std::string& name, const std::string& content, bool showCancel,
            std::function<void()> actionConfirm);
  /// Two named options, each shown only with its action; a press puts the labels back to CANCEL/OK,
  /// closes, then runs the action. Leaves popupShowing as it was.
  void Show(const std::string& name, const std::string& content, const std::string& option_1_name,
            const std::string& option_2_name, std::function<void()> actionOption_1,
            std::function<void()> actionOption_2);
  using UIPopupBase::Show;
  /// Clears popupShowing, click sound, deactivates.
  void Hide() override;

  void OnCustomStart() override;

 protected:
  void EventBack() override {}
  void WriteTexts(const std::string& name, const std::string& content);
  static void SetLabel(vn::ui::Button* button, const std::string& label);
};
