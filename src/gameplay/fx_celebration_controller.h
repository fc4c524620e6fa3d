#pragma once
#include <vector>

#include "platform/scene/behaviour.h"

namespace vn {
class ParticleSystem;
}

/// Celebration particles, started and stopped by authored events.
class FXCelebrationController : public vn::Behaviour {
  VN_COMPONENT(FXCelebrationController, vn::Behaviour)

  std::vector<vn::Ref<vn::ParticleSystem>> particles;

  void PlayFX();
  void StopFX();
};
