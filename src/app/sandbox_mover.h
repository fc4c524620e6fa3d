#pragma once
#include "platform/scene/behaviour.h"

namespace app {

/// Moves the translate cursor on its object by `speed` units of curve per second, in fixed steps: round and
/// round on a closed curve, back and forth on an open one.
class SandboxMover : public vn::Behaviour {
  VN_COMPONENT(SandboxMover, vn::Behaviour)
 public:
  float speed = 2;
  int direction = 1;

  void FixedUpdate() override;
};

}  // namespace app
