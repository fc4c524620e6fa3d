#pragma once
#include "platform/scene/behaviour.h"

/// Fits its object to the screen's shape once, when created, from the main camera's aspect (width /
/// height). Below 9:16 (0.5625) the flagged axes shrink by aspect / 0.5625; with neither flag all axes do,
/// and with isL a wider screen scales all axes to the aspect itself.
class UIHelper : public vn::Behaviour {
  VN_COMPONENT(UIHelper, vn::Behaviour)

  bool fixWidth = false;
  bool fixHeight = false;
  bool isL = false;
  float aspect = 0;  ///< result
  float ratio = 1;   ///< result: the x scale after fitting

  float Ratio() const { return ratio; }
  /// The fitting itself, for a given aspect.
  void Fit(float screenAspect);

  void Awake() override;
};
