#pragma once
#include "platform/scene/behaviour.h"

/// A pointer that nudges sideways: from its start, local x to x + `dir` and back every 0.2 s, forever.
class ToolTipMoveLR : public vn::Behaviour {
  VN_COMPONENT(ToolTipMoveLR, vn::Behaviour)

  static constexpr float TIME_MOVE = 0.2f;
  float dir = 0;  ///< canvas units; authored

  void Start() override;
  void OnDestroy() override;
};
