/*
 * Turns a topic button into a prepared mail draft. The button's listener passes its subject to
 * SendEmail, which reads the address from the settings, has MailUrl build the link and hands that
 * to the URL opener.
 */
#include "ui/popups/ui_popup_support_controller.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/device/url_opener.h"
#include "platform/scene/field_table.h"
#include "platform/storage/settings.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

namespace {
constexpr const char* SETTING_SUPPORT_MAIL = "SUPPORT_MAIL";
constexpr const char* MAIL_BODY = "Platform: Android \r\n";
}  // namespace

void UIPopupSupportController::Reflect(vn::FieldTable<UIPopupSupportController>& f) {
  f.Field("btnBug", &UIPopupSupportController::btnBug)
      .Field("btnLostContent", &UIPopupSupportController::btnLostContent)
      .Field("btnCrash", &UIPopupSupportController::btnCrash)
      .Field("btnOther", &UIPopupSupportController::btnOther)
      .Field("btnNoThanks", &UIPopupSupportController::btnNoThanks);
}
VN_DEFINE_COMPONENT(UIPopupSupportController)

void UIPopupSupportController::OnCustomStart() {
  // Builds one listener per topic. It keeps the subject as a bare pointer, which stays valid
  // because the subjects are string literals.
  auto topic = [this](const char* subject) {
    return [this, subject] {
      UISound::Play(EIDSoundEffect::Click_Button);
      SendEmail(subject);
    };
  };
  E::Bind(btnBug, topic("Support Vornelle: Bug"));
  E::Bind(btnLostContent, topic("Support Vornelle: Lost Content"));
  E::Bind(btnCrash, topic("Support Vornelle: Crash"));
  E::Bind(btnOther, topic("Support Vornelle: Other"));
  E::Bind(btnNoThanks, [this] {
    UISound::Play(EIDSoundEffect::Click_Button);
    Hide();
  });
}

std::string UIPopupSupportController::MyEscapeURL(const std::string& text) {
  // Unreserved characters stay; everything else, spaces included, is percent-encoded, so no "+" appears.
  std::string out;
  // The bytes are read as unsigned, so 0xC3 prints as C3; a negative char would widen to FFFFFFC3.
  // Text in UTF-8 is escaped byte by byte.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Four chars hold the percent sign, two hex digits and the terminator: a colon, 0x3A,
      // becomes "%3A".
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string UIPopupSupportController::MailUrl(const std::string& address, const std::string& subject) {
  // The address goes in unescaped, so the setting must already be fit for a link. The body's line
  // end becomes "%0D%0A".
  return "mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(MAIL_BODY);
}

void UIPopupSupportController::SendEmail(const std::string& subject) {
  const std::string address = vn::Settings::Instance().GetString(SETTING_SUPPORT_MAIL);
  // Without an address no draft is opened; only the log tells of it.
  if (address.empty()) {
    vn::Log::Error("Support mail: no address in the settings (\"" + std::string(SETTING_SUPPORT_MAIL) + "\")");
    return;
  }
  vn::UrlOpener::Open(MailUrl(address, subject));
}
