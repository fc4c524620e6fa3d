#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/scene/object.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_driver.h"

namespace vn {

class FrameLoop;

/// Runs every tween of a frame loop, in the loop's tween phase (after routines, before LateUpdate).
///
/// Timing, kept deterministic:
/// - A tween's clock runs from the frame it is created (or played) in. In that frame's tween pass it only
///   starts: it reads its start value and writes its first value (nothing while a delay is pending). From the
///   next frame on it advances by each frame's delta time (scaled, or real time with SetUpdate(true)).
/// - Tweens created during the pass itself (in a tween callback) are first seen by the next frame's pass.
/// - Within a pass tweens run in creation order. A cycle's leftover time carries into the next cycle.
/// - A tween whose target or tag is destroyed dies before the object is freed; one whose setter or OnUpdate
///   throws is logged once and killed (a throwing OnComplete is logged, the tween still ends).
///
/// Construct after the frame loop and destroy before it. Main thread only.
class TweenEngine {
 public:
  explicit TweenEngine(FrameLoop& loop);
  /// Drops every tween without running callbacks.
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  /// A new playing tween of `duration` seconds (negative or non-finite: 0, with a warning) that drives
  /// `driver`. The factories of Tweens build on this.
  Tween Create(float duration, std::unique_ptr<TweenDriver> driver);

  /// Kills every tween whose tag or target is `object`; returns how many.
  int Kill(const Object* object, bool complete = false);
  int KillAll(bool complete = false);

  /// The tween pass of the loop's current frame; the frame loop calls it.
  void Update();

  /// Live tweens (playing or paused).
  size_t ActiveCount() const;
  /// Random source of shakes; reseed for repeatable runs.
  std::mt19937& random() { return random_; }
  FrameLoop& loop() { return loop_; }

 private:
  friend class Tween;

  struct Entry {
    uint64_t serial = 0;  // 0: free slot
    std::unique_ptr<TweenDriver> driver;
    std::unique_ptr<AnimationCurve> curve;  // kept with the slot for its storage; read when useCurve
    bool useCurve = false;
    std::function<void()> onUpdate, onComplete, onKill;
    ObjectId target, tag;
    float duration = 0;
    float delay = 0;
    float delayLeft = 0;
    float position = 0;    // seconds into the current cycle
    long long cycle = 0;   // cycles finished
    int loops = 1;         // -1: endless
    uint64_t holdFrame = 0;    // no time passes in passes of this frame or earlier
    uint64_t pausedFrame = 0;  // when it was last paused: a pause and play in one frame cancel out
    Ease ease = DefaultEase;
    LoopType loopType = LoopType::Restart;
    bool playing = true;
    bool started = false;
    bool ignoreTimeScale = false;
    bool dead = false;
    bool completing = false;
  };

  Entry* Find(const Tween& handle);
  /// The entry of `handle` in the engine that made it, which is stored in `engine`; null when stale or when
  /// that engine is gone.
  static Entry* Resolve(const Tween& handle, TweenEngine*& engine);
  void Step(Entry& e, float seconds);
  bool StartEntry(Entry& e);
  void ApplyAt(Entry& e, bool finishing);
  void Finish(Entry& e);
  void CompleteEntry(Entry& e);
  void KillEntry(Entry& e);
  bool OwnersAlive(const Entry& e) const;
  const Object* Who(const Entry& e) const;
  void SetOwner(ObjectId& slot, const Object* object);
  void Release(ObjectId id);
  bool IsOwner(ObjectId id) const;
  void OnObjectDestroyed(const Object& object);
  template <class Pred>
  int KillWhere(Pred pred, bool complete);
  void Compact();

  FrameLoop& loop_;
  std::vector<std::unique_ptr<Entry>> slots_;  // stable addresses: callbacks may create tweens
  std::vector<uint32_t> order_;                // live and not yet compacted, in creation order
  std::vector<uint32_t> free_;
  std::vector<std::pair<uint64_t, int>> ownerCounts_;  // tweens naming each object as target or tag, by key
  std::vector<Entry> doomed_;                          // Compact's, kept for its capacity
  std::mt19937 random_{0x5eedu};
  int hookId_ = 0;
  int destroyListenerId_ = 0;
  int passDepth_ = 0;
  bool anyDead_ = false;  // an entry died since the last Compact
  // Handles hold it weakly, so one that outlives its engine finds nothing instead of a freed engine.
  std::shared_ptr<TweenEngine*> self_;
};

}  // namespace vn
