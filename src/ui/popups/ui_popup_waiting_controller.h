#pragma once
#include "platform/scene/behaviour.h"

/// The waiting overlay's spinner: turns steadily while shown.
class UIPopupWaitingController : public vn::Behaviour {
  VN_COMPONENT(UIPopupWaitingController, vn::Behaviour)

  static constexpr float HALF_TURN_SECONDS = 0.2f;

  vn::Ref<vn::GameObject> trsIconWaiting;

  void OnEnable() override;
  void OnDisable() override;
};
