#pragma once
#include "platform/scene/behaviour.h"

/// As UIHelper without isL and without keeping the aspect, but the axis a flag leaves alone grows by 0.15.
class UIHelper_V2 : public vn::Behaviour {
  VN_COMPONENT(UIHelper_V2, vn::Behaviour)

  bool fixWidth = false;
  bool fixHeight = false;
  float ratio = 1;  ///< result: the x scale after fitting; the lose popup scales itself by it

  float Ratio() const { return ratio; }
  void Fit(float screenAspect);

  void Awake() override;
};
