#pragma once
#include "platform/scene/behaviour.h"

/// A menu icon of the chosen skin: the ring turns clockwise while the skin picture (first child, a UI image
/// or a sprite renderer) stays upright.
class AutoRotate : public vn::Behaviour {
  VN_COMPONENT(AutoRotate, vn::Behaviour)

  float x = 0;            ///< current angle, degrees
  float speedMove = 50;   ///< degrees per second
  bool isAuto = true;

  /// Shows the chosen skin's picture at 0.8 scale; an icon whose skin has no picture keeps its old one.
  void UpdateThis();
  void UpdateManual(float value);

  void OnEnable() override;
  void Update() override;
};
