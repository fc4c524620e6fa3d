#pragma once
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

/// On the play camera: shakes it when a level is lost (if the vibration setting is on).
class CameraController : public vn::Behaviour {
  VN_COMPONENT(CameraController, vn::Behaviour)

  static CameraController* Instance();

  vn::Vec3 posDefault;  ///< local position when the camera started

  /// 0.4 s, strength 1, vibrato 10, randomness 45, fading out; ends exactly at posDefault.
  void Shake();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
