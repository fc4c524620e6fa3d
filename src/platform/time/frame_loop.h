#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/main_thread_queue.h"

namespace vn {

class Scene;

/// One virtual clock. The app feeds it real frame times; tests call Advance with chosen steps.
struct TimeState {
  double time = 0;           ///< scaled seconds since start
  double unscaledTime = 0;   ///< real seconds since start
  double fixedTime = 0;      ///< scaled time of the last fixed step
  float deltaTime = 0;       ///< scaled seconds of this frame (the fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.0186639f;  ///< a beat's lap then lasts exactly its move time
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  ///< longer frames are cut so a stall does not run hundreds of steps
  uint64_t frameCount = 0;
  int targetFrameRate = 0;  ///< frames per second a real-time host aims at; 0: the host's own default
  bool inFixedStep = false;
};

/// The frame loop: fixed steps (FixedUpdate, then physics and its trigger callbacks) -> main-thread queue ->
/// Start -> Update -> routines -> tweens -> LateUpdate -> end-of-frame routines -> deferred destroys -> render.
class FrameLoop {
 public:
  enum class Phase { AfterFixedUpdate, BeforeUpdate, Tweens, AfterLateUpdate, Render, Count };

  explicit FrameLoop(Scene& scene);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  /// Runs one frame lasting `seconds` of real time.
  void Advance(double seconds);
  /// Runs frames of `frameSeconds` until `seconds` have passed (the last frame may be shorter).
  void RunFor(double seconds, double frameSeconds = 1.0 / 60.0);

  int AddHook(Phase phase, std::function<void()> hook);
  void RemoveHook(int id);

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Scene& scene() { return scene_; }
  MainThreadQueue& mainThread() { return mainThread_; }

 private:
  void RunHooks(Phase phase);
  void EraseRemovedHooks();
  void SyncRoutineClock();

  struct Hook {
    int id;
    std::function<void()> fn;
    bool removed;
  };
  Scene& scene_;
  TimeState time_;
  double fixedAccumulator_ = 0;
  MainThreadQueue mainThread_;
  std::vector<std::unique_ptr<Hook>> hooks_[static_cast<size_t>(Phase::Count)];
  int runningHooks_ = 0;
  bool hooksRemoved_ = false;  // some hook is marked removed and still listed
  int nextHookId_ = 1;
};

}  // namespace vn
