/*
 * Opens one of three popups when the button on the same object is clicked. The choice is read from
 * scene data as text by from_json, and OnClick maps it to a game controller call. Without a button
 * nothing is bound; without a controller only the sound plays.
 */
#include "ui/button_show_popup.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "platform/ui/button.h"
#include "ui/ui_sound.h"

namespace {
// Indexed by enum value in both directions, so the order must match EButtonPopup: "WAITING" at
// index 2 becomes value 2. A new popup also needs the loop bound in from_json raised.
constexpr const char* kNames[] = {"PAUSE", "COMING_SOON", "WAITING"};
}

void from_json(const nlohmann::json& j, EButtonPopup& popup) {
  if (!j.is_string()) throw std::invalid_argument("a popup is named by text: PAUSE, COMING_SOON or WAITING");
  const std::string text = j.get<std::string>();
  for (int i = 0; i < 3; ++i)
    if (text == kNames[i]) {
      popup = static_cast<EButtonPopup>(i);
      return;
    }
  throw std::invalid_argument("unknown popup '" + text + "': use PAUSE, COMING_SOON or WAITING");
}

void to_json(nlohmann::json& j, const EButtonPopup& popup) { j = kNames[static_cast<int>(popup)]; }

void ButtonShowPopup::Reflect(vn::FieldTable<ButtonShowPopup>& f) { f.Field("popup", &ButtonShowPopup::popup); }
VN_DEFINE_COMPONENT(ButtonShowPopup)

void ButtonShowPopup::Awake() {
  if (auto* button = GetComponent<vn::ui::Button>()) button->onClick.AddListener([this] { OnClick(); });
}

void ButtonShowPopup::OnClick() {
  UISound::Play(EIDSoundEffect::Click_Button);
  GameController* controller = GameController::Instance();
  if (!controller) return;
  switch (popup) {
    case EButtonPopup::PAUSE: controller->ShowPopupPause(); break;
    case EButtonPopup::COMING_SOON: controller->ShowPopupCommingSoon(); break;
    case EButtonPopup::WAITING: controller->ShowPopupWaiting(); break;
  }
}
