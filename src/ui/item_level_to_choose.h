#pragma once
#include "platform/scene/behaviour.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

/// One row of the plain level list: starts its level when tapped.
class ItemLevelToChoose : public vn::Behaviour {
  VN_COMPONENT(ItemLevelToChoose, vn::Behaviour)

  int idLevel = 1;
  vn::Ref<vn::ui::Text> txtLevelName;
  vn::Ref<vn::ui::Button> btnSelect;  ///< the row's button; the own object's when absent

  /// Sets the level and its "Level n" caption and binds the button.
  void Setup(int level);
  void OnClickThis();
};
