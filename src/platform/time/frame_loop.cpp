#include "platform/time/frame_loop.h"

#include <algorithm>
#include <cmath>

#include "platform/core/dispatch.h"
#include "platform/scene/scene.h"

namespace vn {

FrameLoop::FrameLoop(Scene& scene) : scene_(scene) { scene_.loop_ = this; }

FrameLoop::~FrameLoop() {
  if (scene_.loop_ == this) scene_.loop_ = nullptr;
}

int FrameLoop::AddHook(Phase phase, std::function<void()> hook) {
  int id = nextHookId_++;
  hooks_.push_back({id, phase, std::make_shared<const std::function<void()>>(std::move(hook))});
  return id;
}

void FrameLoop::RemoveHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }), hooks_.end());
}

void FrameLoop::RunHooks(Phase phase) {
  // Hooks are kept in the order of their ids; walking by id rather than by position, a hook that removes
  // itself (or another) does not make the one after it miss this frame, and hooks added meanwhile still run.
  int lastId = 0;
  for (;;) {
    const Hook* next = nullptr;
    for (const Hook& h : hooks_)
      if (h.id > lastId && h.phase == phase) {
        next = &h;
        break;
      }
    if (!next) return;
    lastId = next->id;
    const std::shared_ptr<const std::function<void()>> fn = next->fn;  // a hook may remove itself
    Dispatch(nullptr, "frame hook", *fn);
  }
}

void FrameLoop::SyncRoutineClock() {
  scene_.routineClock.time = time_.time;
  scene_.routineClock.unscaledTime = time_.unscaledTime;
  scene_.routineClock.frame = time_.frameCount;
}

void FrameLoop::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  double unscaled = std::min<double>(seconds, time_.maximumDeltaTime);
  double scaled = unscaled * time_.timeScale;
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(unscaled);
  time_.unscaledTime += unscaled;

  // Fixed steps at the scaled rate, before the frame's own update.
  scene_.RunStarts();
  fixedAccumulator_ += scaled;
  const double step = time_.fixedDeltaTime;
  while (step > 0 && fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    time_.deltaTime = static_cast<float>(step);
    scene_.RunFixedUpdate();
    RunHooks(Phase::AfterFixedUpdate);
    time_.inFixedStep = false;
  }
  time_.time += scaled;
  time_.deltaTime = static_cast<float>(scaled);
  SyncRoutineClock();

  mainThread_.Drain();
  RunHooks(Phase::BeforeUpdate);
  scene_.RunStarts();
  scene_.RunUpdate();
  scene_.routines().Update(scene_.routineClock);
  RunHooks(Phase::Tweens);
  scene_.RunLateUpdate();
  RunHooks(Phase::AfterLateUpdate);
  scene_.routines().EndOfFrame(scene_.routineClock);
  scene_.FlushDestroyed();
  RunHooks(Phase::Render);
}

void FrameLoop::RunFor(double seconds, double frameSeconds) {
  if (frameSeconds <= 0) frameSeconds = 1.0 / 60.0;
  double left = seconds;
  while (left > 1e-9) {
    double dt = std::min(left, frameSeconds);
    Advance(dt);
    left -= dt;
  }
}

}  // namespace vn
