#pragma once
#include <functional>

#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace vn {

class GameObject;
class Object;

/// Factories of the common tweens, all on TweenEngine::Current(). Each tween plays at once (Pause() it in
/// the same frame to hold it) with the default ease; a "to" tween reads its start value when it starts,
/// after its delay. Tweens on a GameObject target it and die with it. Without an engine, or with a null
/// object, they log an error and return an inactive handle.
class Tweens {
 public:
  /// `onValue` receives from..to on every update.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
  /// From what `getter` returns at the start to `to`, written through `setter`.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
  static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);

  /// World position.
  static Tween Move(GameObject* object, Vec3 to, float duration);
  static Tween LocalMove(GameObject* object, Vec3 to, float duration);
  /// One local axis; the other two stay free for other tweens.
  static Tween LocalMoveX(GameObject* object, float to, float duration);
  static Tween LocalMoveY(GameObject* object, float to, float duration);
  static Tween LocalMoveZ(GameObject* object, float to, float duration);
  /// World rotation to Euler degrees, each axis the short way round (a half turn goes negative).
  static Tween Rotate(GameObject* object, Vec3 euler, float duration);
  static Tween LocalRotate(GameObject* object, Vec3 euler, float duration);
  /// Adds `degrees` about the object's local axes, any amount: (0, 0, -360) restarting forever is a steady spin.
  static Tween RotateBy(GameObject* object, Vec3 degrees, float duration);
  /// Local scale.
  static Tween Scale(GameObject* object, Vec3 to, float duration);

  /// Shakes the local position and ends exactly where it started. `vibrato` shakes per second,
  /// `randomness` 0..180 degrees of spread between one shake's direction and the reverse of the last,
  /// `snapping` rounds to whole units, `fadeOut` shrinks the shakes to nothing. A float strength shakes in
  /// the x-y plane.
  static Tween ShakePosition(GameObject* object, float duration, float strength = 1, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true);
  static Tween ShakePosition(GameObject* object, float duration, Vec3 strength, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true);

  /// Calls `fn` once after `seconds` (its OnComplete stays free).
  static Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false);

  /// Kills every tween whose tag or target is `tagOrTarget`; returns how many.
  static int Kill(const Object* tagOrTarget, bool complete = false);
  static int KillAll(bool complete = false);
};

}  // namespace vn
