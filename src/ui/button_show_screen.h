#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/behaviour.h"

/// The screens a plain button of the menus may open.
enum class EButtonScreen { MAP_LEVEL, MAIN_MENU };
/// Named by text in the scene ("MAP_LEVEL", "MAIN_MENU"); any other name refuses the scene.
void from_json(const nlohmann::json& j, EButtonScreen& target);
void to_json(nlohmann::json& j, const EButtonScreen& target);

/// Which button opens the level list or goes home is scene data: this component on a button's object names
/// the screen its clicks show, after the click sound (ButtonShowPopup does the same for popups).
class ButtonShowScreen : public vn::Behaviour {
  VN_COMPONENT(ButtonShowScreen, vn::Behaviour)

  EButtonScreen target = EButtonScreen::MAP_LEVEL;

  void OnClick();
  void Awake() override;
};
