#pragma once
#include <string>

#include "platform/ui/button.h"
#include "ui/ui_popup_base.h"

/// The support popup: four mail topics that open a mail draft, and "no thanks".
class UIPopupSupportController : public UIPopupBase {
  VN_COMPONENT(UIPopupSupportController, UIPopupBase)

  vn::Ref<vn::ui::Button> btnBug;
  vn::Ref<vn::ui::Button> btnLostContent;
  vn::Ref<vn::ui::Button> btnCrash;
  vn::Ref<vn::ui::Button> btnOther;
  vn::Ref<vn::ui::Button> btnNoThanks;

  /// Opens a mail draft to the support address with this subject; the popup stays open.
  void SendEmail(const std::string& subject);
  /// URL escaping with spaces as "%20", never "+".
  static std::string MyEscapeURL(const std::string& text);
  /// The "mailto:" address SendEmail opens.
  static std::string MailUrl(const std::string& address, const std::string& subject);

  void OnCustomStart() override;

 protected:
  void EventBack() override { Hide(); }
};
