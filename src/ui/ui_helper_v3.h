#pragma once
#include "platform/scene/behaviour.h"

/// Below 9:16 all axes shrink by aspect / 0.5625, once, when created.
class UIHelper_V3 : public vn::Behaviour {
  VN_COMPONENT(UIHelper_V3, vn::Behaviour)

  void Fit(float screenAspect);

  void Awake() override;
};
