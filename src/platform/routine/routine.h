#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/routine/coroutine_support.h"

namespace vn {

using RoutineId = uint64_t;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Until, Child };
  Kind kind = Kind::None;
  double until = 0;                 ///< Seconds / SecondsRealtime: clock value to wake at (set when armed)
  float seconds = 0;                ///< requested duration
  uint64_t frame = 0;               ///< NextFrame: frame in which it suspended
  std::function<bool()> predicate;  ///< Until
  void* child = nullptr;            ///< Child: the awaited routine's frame
};

/// A timed routine: a coroutine owned by a behaviour. Move-only; destroying it destroys the frame.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    co::coroutine_handle<> parent;  // set while a parent awaits this routine
    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // Kept for the runner to log; never swallowed here.
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release() { return std::exchange(handle_, {}); }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  // co_await child(): the parent resumes when the child has finished.
  bool await_ready() const noexcept { return Done(); }
  template <class P>
  void await_suspend(co::coroutine_handle<P> parent) noexcept {
    parent.promise().wait = RoutineWait{};
    parent.promise().wait.kind = RoutineWait::Kind::Child;
    parent.promise().wait.child = this;
  }
  void await_resume() const {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<Routine::promise_type> h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Scaled game seconds.
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.seconds = seconds;
  return {std::move(w)};
}
/// Real seconds, unaffected by the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::SecondsRealtime;
  w.seconds = seconds;
  return {std::move(w)};
}
/// Resumes in the routine phase of the next frame.
inline detail::WaitAwaiter NextFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  return {std::move(w)};
}
/// Resumes after LateUpdate of this frame, before destroys are flushed and the frame is drawn.
inline detail::WaitAwaiter EndOfFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::EndOfFrame;
  return {std::move(w)};
}
/// Checked once per frame in the routine phase.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.predicate = std::move(predicate);
  return {std::move(w)};
}

}  // namespace vn
