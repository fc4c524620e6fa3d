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
  hooks_[static_cast<size_t>(phase)].push_back(std::make_unique<Hook>(Hook{id, std::move(hook), false}));
  return id;
}

void FrameLoop::RemoveHook(int id) {
  for (auto& list : hooks_)
    for (auto& h : list)
      if (h->id == id) h->removed = hooksRemoved_ = true;
  if (runningHooks_ == 0) EraseRemovedHooks();
}

void FrameLoop::EraseRemovedHooks() {
  if (!hooksRemoved_) return;
  hooksRemoved_ = false;
  for (auto& list : hooks_)
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return h->removed; }), list.end());
}

void FrameLoop::RunHooks(Phase phase) {
  // Each phase keeps its hooks in the order they were added. A hook removed meanwhile is only marked (and
  // skipped) until the pass is over, so none after it misses this frame; hooks added meanwhile still run.
  const auto& list = hooks_[static_cast<size_t>(phase)];
  if (list.empty()) return;
  ++runningHooks_;
  for (size_t i = 0; i < list.size(); ++i) {
    Hook* h = list[i].get();  // stays put if the list grows
    if (!h->removed) Dispatch(nullptr, "frame hook", h->fn);
  }
  if (--runningHooks_ == 0) EraseRemovedHooks();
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
  scene_.BindToThisThread();  // this frame's game code resolves its one-of-a-kind objects in our game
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
