#pragma once
#include "platform/scene/behaviour.h"

class BallBase;

/// Turns a trigger contact of a beat into a loss, or into the end of a shadow release during its test run.
/// Sits on the beat object next to its trigger collider. Auto beats never act on their own contacts.
class BallColistion : public vn::Behaviour {
  VN_COMPONENT(BallColistion, vn::Behaviour)

  vn::Ref<BallBase> controller;

  void OnTriggerEnter2D(vn::Collider2D* other) override;
};
