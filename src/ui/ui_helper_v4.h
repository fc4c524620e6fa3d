#pragma once
#include "platform/scene/behaviour.h"
#include "platform/ui/rect_transform.h"

/// The main menu's fitting, once, when created: below 9:16 everything shrinks and the lower background,
/// glow and world strip take their tall-screen sizes; above the tablet threshold the corner buttons move
/// out to the sides.
class UIHelper_V4 : public vn::Behaviour {
  VN_COMPONENT(UIHelper_V4, vn::Behaviour)

  vn::Ref<vn::GameObject> trsBtnLeaderBoard;
  vn::Ref<vn::GameObject> trsBtnShop;
  vn::Ref<vn::GameObject> trsBtnSetting;
  vn::Ref<vn::GameObject> trsBtnAchievement;
  vn::Ref<vn::GameObject> trsSpace;
  vn::Ref<vn::ui::RectTransform> trsBGDown;
  vn::Ref<vn::GameObject> trsBGGlow;
  vn::Ref<vn::ui::RectTransform> scrollWorld;

  void Fit(float screenAspect);

  void Awake() override;
};
