#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tween_engine.h"

namespace vn {

// Every call resolves the handle afresh: a stale handle finds nothing and does nothing.

Tween& Tween::SetEase(Ease ease) {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (e) {
    e->ease = ease;
    e->useCurve = false;
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (e) {
    if (e->curve)
      *e->curve = curve;  // into the slot's storage
    else
      e->curve = std::make_unique<AnimationCurve>(curve);
    e->useCurve = true;
  }
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (e) {
    // Any negative count is stored as -1, which Duration reports as endless; 0 is raised to 1, so
    // at least one cycle is set.
    e->loops = count < 0 ? -1 : std::max(count, 1);
    e->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  // Once the tween has started, a new delay is ignored without a warning.
  if (!e || e->started) return *this;
  if (!std::isfinite(seconds) || seconds < 0) {
    Log::Warning("Tween: delay " + std::to_string(seconds) + " is not a number >= 0; using 0");
    seconds = 0;
  }
  // Both fields are overwritten, so a second call before the start replaces the first delay rather
  // than adding to it.
  e->delay = e->delayLeft = seconds;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (e) e->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (e) engine->SetOwner(e->target, target);
  return *this;
}

Tween& Tween::SetTag(const Object* tag) {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (e) engine->SetOwner(e->tag, tag);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  // The entry has one slot per callback kind: setting it again replaces the earlier function, and
  // an empty function clears it. OnComplete and OnKill work alike.
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (e) e->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (e) e->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (e) e->onKill = std::move(fn);
  return *this;
}

Tween& Tween::Play() {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (e && !e->playing) {
    e->playing = true;
    uint64_t frame = engine->loop().time().frameCount;
    // Paused in frame 10 and resumed in frame 14, the tween gets holdFrame 14. Paused and resumed
    // within the same frame, it gets no hold.
    if (e->pausedFrame != frame) e->holdFrame = frame;  // time runs again from the next frame
  }
  return *this;
}

Tween& Tween::Pause() {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  // Pausing twice keeps the first pausedFrame, which Play compares with the current frame.
  if (e && e->playing) {
    e->playing = false;
    e->pausedFrame = engine->loop().time().frameCount;
  }
  return *this;
}

// A stale handle reads as not playing, so this goes to Play, which does nothing.
Tween& Tween::TogglePause() { return IsPlaying() ? Pause() : Play(); }

bool Tween::IsPlaying() const {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  return e && e->playing;
}

bool Tween::IsActive() const {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  // A paused tween is still active; only a handle that no longer resolves is not.
  return e != nullptr;
}

void Tween::Kill(bool complete) {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (!e) return;
  // Completion comes before the kill because it needs the entry; without the flag, the tween is
  // killed where it stands.
  if (complete) engine->CompleteEntry(*e);
  engine->KillEntry(*e);
}

void Tween::Complete() {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (e) engine->CompleteEntry(*e);
}

float Tween::Elapsed(bool includeLoops) const {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (!e || !e->started) return 0;
  // Summed in double so that many cycles lose less precision. With duration 2, cycle 3 and
  // position 0.5, the result is 6.5 with loops and 0.5 without.
  double total = e->position + (includeLoops ? static_cast<double>(e->cycle) * e->duration : 0.0);
  return static_cast<float>(total);
}

float Tween::Duration(bool includeLoops) const {
  TweenEngine* engine = nullptr;
  auto* e = TweenEngine::Resolve(*this, engine);
  if (!e) return 0;
  if (!includeLoops) return e->duration;
  // Endless loops must be caught before the product, where the stored -1 would give a negative
  // length. Three loops of 2 seconds give 6; the delay is not counted.
  if (e->loops < 0) return std::numeric_limits<float>::infinity();
  return e->duration * static_cast<float>(e->loops);
}

}  // namespace vn
