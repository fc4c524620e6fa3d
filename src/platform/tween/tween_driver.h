#pragma once
#include <cstddef>

namespace vn {

/// What a tween animates. The engine owns the timing (delay, ease, loops) and calls these through the
/// dispatch point; a driver only reads and writes its value. Each call may run game code (getters, setters).
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  /// A driver comes and goes with each tween: its memory is recycled (per thread, by size), so a game that
  /// makes tweens every step allocates nothing once its tweens reach their usual number.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);
  /// When the tween starts, after its delay: read the start value.
  virtual void Begin() {}
  /// Writes the value for eased progress `eased` (0 start, 1 end; eases may overshoot) of the current cycle.
  virtual void Apply(float eased) = 0;
  /// Incremental loops: move the cycle's start on by `cycles` whole changes.
  virtual void Advance(long long /*cycles*/) {}
  /// The tween reached its end (or was completed): one-shot work such as a delayed call.
  virtual void Finish() {}
};

}  // namespace vn
