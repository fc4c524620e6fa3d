#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/behaviour.h"

/// The popups a plain button of the screens may open.
enum class EButtonPopup { PAUSE, COMING_SOON, WAITING };
/// Named by text in the scene ("PAUSE", "COMING_SOON", "WAITING"); any other name refuses the scene.
void from_json(const nlohmann::json& j, EButtonPopup& popup);
void to_json(nlohmann::json& j, const EButtonPopup& popup);

/// Which button opens which popup is scene data: this component on a button's object names the popup its
/// clicks open, after the click sound.
class ButtonShowPopup : public vn::Behaviour {
  VN_COMPONENT(ButtonShowPopup, vn::Behaviour)

  EButtonPopup popup = EButtonPopup::PAUSE;

  void OnClick();
  void Awake() override;
};
