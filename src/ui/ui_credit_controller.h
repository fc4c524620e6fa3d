#pragma once
#include "platform/core/math.h"
#include "platform/ui/button.h"
#include "ui/ui_screen_base.h"

/// The credits: a board that scrolls up a second after the screen opens, over the settings screen.
class UICreditController : public UIScreenBase {
  VN_COMPONENT(UICreditController, UIScreenBase)

  static constexpr float SCROLL_DELAY = 1.0f;
  static constexpr float SCROLL_END_Y = 2500.0f;

  vn::Ref<vn::GameObject> trsContent;  ///< the board
  float durationMoveY = 20;            ///< seconds of the scroll
  vn::Ref<vn::ui::Button> btnBackToSetting;
  vn::Vec3 posDefault;  ///< the board's start position
  bool isShow = false;

  void OnCustomStart() override;
  void OnEnable() override;
  /// Puts the board back so the next visit scrolls from the start.
  void OnDisable() override;

 protected:
  void EventBack() override { Hide(); }
};
