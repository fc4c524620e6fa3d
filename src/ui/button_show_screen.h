#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/behaviour.h"

/// Where a plain button of the menus leads.
enum class EButtonScreen { MAP_LEVEL, MAIN_MENU, COMING_SOON, WAITING };
/// Named by text in the scene ("MAP_LEVEL", "MAIN_MENU", "COMING_SOON", "WAITING"); any other name
/// refuses the scene.
void from_json(const nlohmann::json& j, EButtonScreen& target);
void to_json(nlohmann::json& j, const EButtonScreen& target);

/// Which button opens the level list, goes home, says "coming soon" or shows the waiting overlay is
/// scene data: this component on a button's object names where its clicks lead, after the click sound.
class ButtonShowScreen : public vn::Behaviour {
  VN_COMPONENT(ButtonShowScreen, vn::Behaviour)

  EButtonScreen target = EButtonScreen::MAP_LEVEL;

  void OnClick();
  void Awake() override;
};
