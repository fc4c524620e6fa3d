/*
 * Turns requests such as "move this object there" into engine tweens. Each factory wraps the
 * change in a driver, passes it to TweenEngine::Create and returns the handle for chaining; those
 * for a GameObject go through OnObject, which also makes the object the tween's target. Most
 * drivers keep a start value and a change, write start + change * eased, and shift the start for
 * Incremental loops. Object drivers look their object up on every call and do nothing when it is
 * gone. Without an engine the factories log an error and return an empty handle.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_engine.h"

namespace vn {

namespace {

// The drivers below are the private parts of the factories; each writes one kind of value.

class ValueDriver final : public TweenDriver {
 public:
  // The start is known here, so no Begin is needed. From 2 to 5 the change is 3, and half way
  // gives 3.5; one Incremental cycle later the run goes from 5 to 8.
  ValueDriver(float from, float to, std::function<void(float)> onValue)
      : from_(from), change_(to - from), onValue_(std::move(onValue)) {}
  void Apply(float eased) override {
    if (onValue_) onValue_(from_ + change_ * eased);
  }
  void Advance(long long cycles) override { from_ += change_ * static_cast<float>(cycles); }

 private:
  float from_, change_;
  std::function<void(float)> onValue_;
};

template <class T>
class GetSetDriver final : public TweenDriver {
 public:
  GetSetDriver(std::function<T()> getter, std::function<void(T)> setter, T to)
      : getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}
  // The getter is read once, after any delay, so changes made elsewhere during the tween are
  // overwritten. Without a getter the start is T{}.
  void Begin() override {
    from_ = getter_ ? getter_() : T{};
    change_ = to_ - from_;
  }
  void Apply(float eased) override {
    if (setter_) setter_(from_ + change_ * eased);
  }
  void Advance(long long cycles) override { from_ = from_ + change_ * static_cast<float>(cycles); }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T to_;
  T from_{}, change_{};
};

// Change per axis from `from` to `to` the short way round, in [-180, 180).
Vec3 ShortestTurn(Vec3 from, Vec3 to) {
  auto wrap = [](float d) {
    // fmod keeps the sign of its input, hence the correction below. From 350 to 10: d is -340,
    // plus 180 is -160, corrected to 200, result 20. An exact half turn comes out as -180.
    float w = std::fmod(d + 180.0f, 360.0f);
    if (w < 0) w += 360.0f;
    return w - 180.0f;
  };
  return {wrap(to.x - from.x), wrap(to.y - from.y), wrap(to.z - from.z)};
}

Vec3 WrapDegrees(Vec3 v) { return {std::fmod(v.x, 360.0f), std::fmod(v.y, 360.0f), std::fmod(v.z, 360.0f)}; }

/// Position, a local axis, scale or Euler rotation of one object.
class TransformDriver final : public TweenDriver {
 public:
  enum class Property { Position, LocalPosition, LocalX, LocalY, LocalZ, Euler, LocalEuler, Scale };
  TransformDriver(GameObject* object, Property property, Vec3 to) : object_(object), property_(property), to_(to) {}

  void Begin() override {
    GameObject* go = object_.Get();
    if (!go) return;
    from_ = Read(*go);
    bool rotation = property_ == Property::Euler || property_ == Property::LocalEuler;
    // Rotations take the short way, so a turn from 0 to 360 is no change at all, and one from 0 to
    // 350 runs down to -10. RotateByDriver is the one that makes full turns.
    change_ = rotation ? ShortestTurn(from_, to_) : to_ - from_;
  }
  void Apply(float eased) override {
    if (GameObject* go = object_.Get()) Write(*go, from_ + change_ * eased);
  }
  void Advance(long long cycles) override {
    from_ += change_ * static_cast<float>(cycles);
    // Whole turns change nothing; dropping them keeps an endless spin's angles small and exact.
    if (property_ == Property::Euler || property_ == Property::LocalEuler) from_ = WrapDegrees(from_);
  }

 private:
  // The single-axis properties carry their value in x whichever axis they mean; Write and the
  // LocalMove factories for one axis follow the same layout.
  Vec3 Read(GameObject& go) const {
    Transform& t = go.transform;
    switch (property_) {
      case Property::Position: return t.Position();
      case Property::LocalPosition: return t.LocalPosition();
      case Property::LocalX: return {t.LocalPosition().x, 0, 0};
      case Property::LocalY: return {t.LocalPosition().y, 0, 0};
      case Property::LocalZ: return {t.LocalPosition().z, 0, 0};
      case Property::Euler: return t.EulerAngles();
      case Property::LocalEuler: return t.LocalEulerAngles();
      case Property::Scale: return t.LocalScale();
    }
    return {};
  }
  void Write(GameObject& go, Vec3 v) const {
    Transform& t = go.transform;
    switch (property_) {
      case Property::Position: t.SetPosition(v); break;
      case Property::LocalPosition: t.SetLocalPosition(v); break;
      // The other two axes are read afresh at each write, so separate X, Y and Z tweens can run on
      // one object without undoing each other.
      case Property::LocalX: t.SetLocalPosition({v.x, t.LocalPosition().y, t.LocalPosition().z}); break;
      case Property::LocalY: t.SetLocalPosition({t.LocalPosition().x, v.x, t.LocalPosition().z}); break;
      case Property::LocalZ: t.SetLocalPosition({t.LocalPosition().x, t.LocalPosition().y, v.x}); break;
      case Property::Euler: t.SetEulerAngles(v); break;
      case Property::LocalEuler: t.SetLocalEulerAngles(v); break;
      case Property::Scale: t.SetLocalScale(v); break;
    }
  }

  Ref<GameObject> object_;
  Property property_;
  Vec3 to_;
  Vec3 from_, change_;
};

// Turns by an amount instead of towards an angle. The full degrees are scaled by progress before
// they become a rotation, so 720 really goes round twice, with 360 reached at half progress. The
// start is the left factor here and in Advance; swapping the order would give a different
// rotation.
class RotateByDriver final : public TweenDriver {
 public:
  RotateByDriver(GameObject* object, Vec3 degrees) : object_(object), degrees_(degrees) {}
  void Begin() override {
    if (GameObject* go = object_.Get()) start_ = go->transform.LocalRotation();
  }
  void Apply(float eased) override {
    if (GameObject* go = object_.Get()) go->transform.SetLocalRotation((start_ * Quat::Euler(degrees_ * eased)).Normalized());
  }
  void Advance(long long cycles) override {
    // The start moves on by whole cycles as a rotation (not as growing angles), by repeated squaring.
    Quat step = Quat::Euler(degrees_);
    // Each round uses one bit of `cycles`: 5 is binary 101, so the start is multiplied by step and
    // by step to the fourth. Even the engine's cap of 1e9 cycles takes only 30 rounds. Normalizing
    // keeps rounding errors from building up in the quaternion's length.
    for (; cycles > 0; cycles >>= 1) {
      if (cycles & 1) start_ = (start_ * step).Normalized();
      step = (step * step).Normalized();
    }
  }

 private:
  Ref<GameObject> object_;
  Vec3 degrees_;
  Quat start_;
};

// Moves an object along a prepared list of offsets from where it stood at the start. The list must
// not be empty, because Apply subtracts one from its size; ShakePosition supplies at least two.
class ShakeDriver final : public TweenDriver {
 public:
  ShakeDriver(GameObject* object, std::vector<Vec3> offsets, bool snapping)
      : object_(object), offsets_(std::move(offsets)), snapping_(snapping) {}
  void Begin() override {
    if (GameObject* go = object_.Get()) start_ = go->transform.LocalPosition();
  }
  void Apply(float eased) override {
    GameObject* go = object_.Get();
    if (!go) return;
    // Written as a negated comparison so that NaN also leads home.
    if (!(eased > 0) || eased >= 1) {
      go->transform.SetLocalPosition(start_);  // exactly home at both ends, snapping or not
      return;
    }
    // Segment i runs from the offset before it (home for the first) to offsets_[i]; the last offset is home.
    float f = eased * static_cast<float>(offsets_.size());
    // With 4 offsets and progress 0.6, f is 2.4: segment 2, four tenths of the way from
    // offsets_[1] to offsets_[2]. The limit guards against f rounding up to the size.
    size_t i = std::min(static_cast<size_t>(f), offsets_.size() - 1);
    Vec3 from = i == 0 ? Vec3{} : offsets_[i - 1];
    Vec3 p = start_ + Lerp(from, offsets_[i], f - static_cast<float>(i));
    // Snapping rounds the final position, not the offset, so an object resting at 0.3 moves on
    // whole units during the shake and returns to 0.3.
    if (snapping_) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
    go->transform.SetLocalPosition(p);
  }

 private:
  Ref<GameObject> object_;
  std::vector<Vec3> offsets_;
  bool snapping_;
  Vec3 start_;
};

// Does its work only in Finish, so the function runs when the tween ends or is completed; a plain
// Kill drops the call.
class CallDriver final : public TweenDriver {
 public:
  explicit CallDriver(std::function<void()> fn) : fn_(std::move(fn)) {}
  void Apply(float) override {}
  void Finish() override {
    if (fn_) fn_();
  }

 private:
  std::function<void()> fn_;
};

TweenEngine* EngineFor(TweenEngine* engine, const char* what) {
  if (!engine) Log::Error(std::string("Tweens::") + what + ": no tween engine in this game; build its systems with tweens");
  return engine;
}

// The object is checked before the engine, so with both missing the log names the object. On
// either failure the driver is destroyed unused.
Tween OnObject(TweenEngine* engine, const char* what, GameObject* object, float duration, std::unique_ptr<TweenDriver> driver) {
  if (!object) {
    Log::Error(std::string("Tweens::") + what + ": no object to tween");
    return {};
  }
  if (!EngineFor(engine, what)) return {};
  return engine->Create(duration, std::move(driver)).SetTarget(object);
}

Tween Transformed(TweenEngine* engine, const char* what, GameObject* object, TransformDriver::Property property, Vec3 to, float duration) {
  // Leaves early so that no driver is built around a null object; OnObject only logs and returns
  // an empty handle.
  if (!object) return OnObject(engine, what, object, duration, nullptr);
  return OnObject(engine, what, object, duration, std::make_unique<TransformDriver>(object, property, to));
}

}  // namespace

// Like To and DelayedCall, this sets no target. If the callback uses an object, the caller should
// add SetTarget or SetTag so that the tween ends with that object.
Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue) const {
  TweenEngine* engine = EngineFor(engine_, "Value");
  return engine ? engine->Create(duration, std::make_unique<ValueDriver>(from, to, std::move(onValue))) : Tween{};
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) const {
  TweenEngine* engine = EngineFor(engine_, "To");
  return engine ? engine->Create(duration, std::make_unique<GetSetDriver<float>>(std::move(getter), std::move(setter), to))
                : Tween{};
}

Tween Tweens::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) const {
  TweenEngine* engine = EngineFor(engine_, "To");
  return engine ? engine->Create(duration, std::make_unique<GetSetDriver<Vec3>>(std::move(getter), std::move(setter), to))
                : Tween{};
}

Tween Tweens::Move(GameObject* object, Vec3 to, float duration) const {
  return Transformed(engine_, "Move", object, TransformDriver::Property::Position, to, duration);
}
Tween Tweens::LocalMove(GameObject* object, Vec3 to, float duration) const {
  return Transformed(engine_, "LocalMove", object, TransformDriver::Property::LocalPosition, to, duration);
}
Tween Tweens::LocalMoveX(GameObject* object, float to, float duration) const {
  return Transformed(engine_, "LocalMoveX", object, TransformDriver::Property::LocalX, {to, 0, 0}, duration);
}
Tween Tweens::LocalMoveY(GameObject* object, float to, float duration) const {
  return Transformed(engine_, "LocalMoveY", object, TransformDriver::Property::LocalY, {to, 0, 0}, duration);
}
Tween Tweens::LocalMoveZ(GameObject* object, float to, float duration) const {
  return Transformed(engine_, "LocalMoveZ", object, TransformDriver::Property::LocalZ, {to, 0, 0}, duration);
}
Tween Tweens::Rotate(GameObject* object, Vec3 euler, float duration) const {
  return Transformed(engine_, "Rotate", object, TransformDriver::Property::Euler, euler, duration);
}
Tween Tweens::LocalRotate(GameObject* object, Vec3 euler, float duration) const {
  return Transformed(engine_, "LocalRotate", object, TransformDriver::Property::LocalEuler, euler, duration);
}
Tween Tweens::Scale(GameObject* object, Vec3 to, float duration) const {
  return Transformed(engine_, "Scale", object, TransformDriver::Property::Scale, to, duration);
}

Tween Tweens::RotateBy(GameObject* object, Vec3 degrees, float duration) const {
  return OnObject(engine_, "RotateBy", object, duration, object ? std::make_unique<RotateByDriver>(object, degrees) : nullptr);
}

Tween Tweens::ShakePosition(GameObject* object, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) const {
  // A single strength shakes in x and y only; z stays still.
  return ShakePosition(object, duration, Vec3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}

Tween Tweens::ShakePosition(GameObject* object, float duration, Vec3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) const {
  TweenEngine* engine = object ? EngineFor(engine_, "ShakePosition") : nullptr;
  // Leaves before any random number is drawn, so a failed call does not disturb the sequence of
  // later shakes.
  if (!engine) return OnObject(engine_, "ShakePosition", object, duration, nullptr);
  // The path is drawn now from the engine's random source, so a seeded run shakes the same way.
  float seconds = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
  // `vibrato` is segments per second: 10 over 0.5 s gives 5. The minimum of 2 leaves at least one
  // swing out and the way home.
  int count = std::max(2, static_cast<int>(std::lround(std::max(vibrato, 1) * seconds)));
  // Largest deviation in degrees from a straight reversal. At 0 the directions stay on one line;
  // at 90 each lies 90 to 270 degrees from the one before.
  float spread = Clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::mt19937& rng = engine->random();
  std::vector<Vec3> offsets;
  offsets.reserve(count);
  float angle = unit(rng) * 360.0f;
  for (int i = 0; i < count - 1; ++i) {
    if (i > 0) angle += 180.0f + (unit(rng) * 2 - 1) * spread;  // mostly back the other way
    // With 5 segments the four swings have amplitudes 1, 0.8, 0.6 and 0.4, and the fifth segment
    // returns home.
    float amplitude = fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
    float rad = angle * kDeg2Rad;
    // The z number is drawn even when its strength is 0, so changing strengths leaves the random
    // sequence, and with it the directions for a given seed, as they were.
    offsets.push_back(Vec3{std::cos(rad) * strength.x, std::sin(rad) * strength.y, (unit(rng) * 2 - 1) * strength.z} *
                      amplitude);
  }
  offsets.push_back(Vec3{});
  // Linear gives every segment the same time; another ease set by the caller would crowd some
  // swings together.
  return OnObject(engine_, "ShakePosition", object, duration, std::make_unique<ShakeDriver>(object, std::move(offsets), snapping))
      .SetEase(Ease::Linear);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) const {
  TweenEngine* engine = EngineFor(engine_, "DelayedCall");
  if (!engine) return {};
  // The wait is the tween's duration, not its delay, so Elapsed() counts it. Even with 0 seconds
  // `fn` waits for a tween pass and does not run inside this call.
  return engine->Create(seconds, std::make_unique<CallDriver>(std::move(fn))).SetEase(Ease::Linear).SetUpdate(ignoreTimeScale);
}

int Tweens::Kill(const Object* tagOrTarget, bool complete) const {
  // A missing engine is no error here, unlike in the factories: there is nothing to kill, so the
  // count is 0.
  return engine_ ? engine_->Kill(tagOrTarget, complete) : 0;
}

int Tweens::KillAll(bool complete) const {
  return engine_ ? engine_->KillAll(complete) : 0;
}

}  // namespace vn
