#pragma once
#include <functional>

#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace vn {

class GameObject;
class Object;
class TweenEngine;

/// Factories of the common tweens on one game's engine; a component gets its game's from Tweens(). Each
/// tween plays at once (Pause() it in the same frame to hold it) with the default ease; a "to" tween reads
/// its start value when it starts, after its delay. Tweens on a GameObject target it and die with it.
/// Without an engine, or with a null object, they log an error and return an inactive handle.
class Tweens {
 public:
  explicit Tweens(TweenEngine* engine) : engine_(engine) {}

  /// `onValue` receives from..to on every update.
  Tween Value(float from, float to, float duration, std::function<void(float)> onValue) const;
  /// From what `getter` returns at the start to `to`, written through `setter`.
  Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) const;
  Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) const;

  /// World position.
  Tween Move(GameObject* object, Vec3 to, float duration) const;
  Tween LocalMove(GameObject* object, Vec3 to, float duration) const;
  /// One local axis; the other two stay free for other tweens.
  Tween LocalMoveX(GameObject* object, float to, float duration) const;
  Tween LocalMoveY(GameObject* object, float to, float duration) const;
  Tween LocalMoveZ(GameObject* object, float to, float duration) const;
  /// World rotation to Euler degrees, each axis the short way round (a half turn goes negative).
  Tween Rotate(GameObject* object, Vec3 euler, float duration) const;
  Tween LocalRotate(GameObject* object, Vec3 euler, float duration) const;
  /// Adds `degrees` about the object's local axes, any amount: (0, 0, -360) restarting forever is a steady spin.
  Tween RotateBy(GameObject* object, Vec3 degrees, float duration) const;
  /// Local scale.
  Tween Scale(GameObject* object, Vec3 to, float duration) const;

  /// Shakes the local position and ends exactly where it started. `vibrato` shakes per second,
  /// `randomness` 0..180 degrees of spread between one shake's direction and the reverse of the last,
  /// `snapping` rounds to whole units, `fadeOut` shrinks the shakes to nothing. A float strength shakes in
  /// the x-y plane.
  Tween ShakePosition(GameObject* object, float duration, float strength = 1, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true) const;
  Tween ShakePosition(GameObject* object, float duration, Vec3 strength, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true) const;

  /// Calls `fn` once after `seconds` (its OnComplete stays free).
  Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false) const;

  /// Kills every tween whose tag or target is `tagOrTarget`; returns how many.
  int Kill(const Object* tagOrTarget, bool complete = false) const;
  int KillAll(bool complete = false) const;

 private:
  TweenEngine* engine_;
};

}  // namespace vn
