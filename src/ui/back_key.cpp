#include "ui/back_key.h"

#include "platform/input/input.h"
#include "platform/scene/behaviour.h"
#include "platform/tween/tweens.h"

void BackKey::Poll(vn::Behaviour& owner, bool& isCanBack, const std::function<void()>& resetCanBack,
                   const std::function<void()>& eventBack) {
  // Down counts too: a quick press, down and up between two frames, is never seen held.
  const vn::Input& in = owner.Input();
  if (!isCanBack || !(in.IsKeyHeld(vn::KeyCode::Escape) || in.IsKeyDown(vn::KeyCode::Escape))) return;
  isCanBack = false;
  owner.Tweens().DelayedCall(REARM_SECONDS, resetCanBack).SetTag(&owner);
  eventBack();
}
