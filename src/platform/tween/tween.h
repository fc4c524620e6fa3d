#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"

namespace vn {

class Object;
class TweenEngine;

/// How a tween repeats: from the start again, back and forth, or on from where the last cycle ended.
enum class LoopType { Restart, Yoyo, Incremental };

/// Handle to a running tween of the engine that made it. Cheap to copy. Once the tween is gone (completed,
/// killed, its target destroyed) every call is a harmless no-op and IsActive() is false.
/// Setters chain: `Tweens().LocalMoveX(go, 1, 0.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo)`.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  Tween& SetEase(const AnimationCurve& curve);
  /// `count` whole cycles (0 or 1: once); -1 repeats forever.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  /// Seconds before the tween starts; only before it has started.
  Tween& SetDelay(float seconds);
  /// With true the tween runs on real time, unaffected by the time scale.
  Tween& SetUpdate(bool ignoreTimeScale);
  /// The tween dies with its target and never writes after it is gone. Tweens on a GameObject target it.
  Tween& SetTarget(const Object* target);
  /// Label for Tweens().Kill(tag), usually the component that made it; the tween also dies with it.
  Tween& SetTag(const Object* tag);
  /// After each new value is written.
  Tween& OnUpdate(std::function<void()> fn);
  /// Once, when the last cycle ends or on Complete().
  Tween& OnComplete(std::function<void()> fn);
  /// Once, whenever the tween dies: after completing, on Kill, or when its target or tag is destroyed.
  Tween& OnKill(std::function<void()> fn);

  /// Resumes a paused tween; its time runs again from the next frame (a pause and play in the same frame
  /// cancel out).
  Tween& Play();
  Tween& Pause();
  Tween& TogglePause();
  bool IsPlaying() const;
  bool IsActive() const;
  /// With `complete` the tween first jumps to its end and runs OnComplete.
  void Kill(bool complete = false);
  /// Jumps to the end (of the current cycle for an endless loop), runs OnUpdate and OnComplete, then dies.
  void Complete();

  /// Seconds played since the start (after the delay), across cycles unless `includeLoops` is false.
  float Elapsed(bool includeLoops = true) const;
  /// Seconds of one cycle, or of all cycles (infinite for an endless loop).
  float Duration(bool includeLoops = false) const;

  bool operator==(const Tween& other) const { return serial_ == other.serial_; }

 private:
  friend class TweenEngine;
  Tween(std::weak_ptr<TweenEngine*> engine, uint32_t index, uint64_t serial)
      : engine_(std::move(engine)), index_(index), serial_(serial) {}
  std::weak_ptr<TweenEngine*> engine_;
  uint32_t index_ = 0;
  uint64_t serial_ = 0;  // unique across engines: 0 never names a tween
};

}  // namespace vn
