/*
 * Shows the level map or the main menu when the button on the same object is clicked. The target
 * is read from scene data as text, and OnClick turns it into a game controller call after playing
 * the sound.
 */
#include "ui/button_show_screen.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "platform/ui/button.h"
#include "ui/ui_sound.h"

namespace {
// The order must match EButtonScreen, since the index is cast to the enum and back.
constexpr const char* kNames[] = {"MAP_LEVEL", "MAIN_MENU"};
// Must equal the length of kNames: a smaller value would refuse valid names, a larger one would
// read past the array.
constexpr int kCount = 2;
}  // namespace

void from_json(const nlohmann::json& j, EButtonScreen& target) {
  if (!j.is_string()) throw std::invalid_argument("a button's screen is named by text: MAP_LEVEL or MAIN_MENU");
  const std::string text = j.get<std::string>();
  for (int i = 0; i < kCount; ++i)
    if (text == kNames[i]) {
      target = static_cast<EButtonScreen>(i);
      return;
    }
  throw std::invalid_argument("unknown button target '" + text + "': use MAP_LEVEL or MAIN_MENU");
}

void to_json(nlohmann::json& j, const EButtonScreen& target) { j = kNames[static_cast<int>(target)]; }

void ButtonShowScreen::Reflect(vn::FieldTable<ButtonShowScreen>& f) { f.Field("target", &ButtonShowScreen::target); }
VN_DEFINE_COMPONENT(ButtonShowScreen)

void ButtonShowScreen::Awake() {
  if (auto* button = GetComponent<vn::ui::Button>()) button->onClick.AddListener([this] { OnClick(); });
}

void ButtonShowScreen::OnClick() {
  // Going to the main menu counts as going back and has its own sound.
  UISound::Play(target == EButtonScreen::MAIN_MENU ? EIDSoundEffect::Back_Button : EIDSoundEffect::Click_Button);
  GameController* controller = GameController::Instance();
  if (!controller) return;
  switch (target) {
    case EButtonScreen::MAP_LEVEL: controller->ShowUIMapLevel(); break;
    case EButtonScreen::MAIN_MENU: controller->ShowUIMainMenu(); break;
  }
}
