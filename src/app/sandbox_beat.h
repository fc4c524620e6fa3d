#pragma once
#include "platform/scene/behaviour.h"

namespace app {

/// A travelling beat of the sandbox: logs each contact it begins with another beat.
class SandboxBeat : public vn::Behaviour {
  VN_COMPONENT(SandboxBeat, vn::Behaviour)
 public:
  int contacts = 0;

  void OnTriggerEnter2D(vn::Collider2D* other) override;
};

}  // namespace app
