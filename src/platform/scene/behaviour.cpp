/*
 * Ties a behaviour to its scene: the state flags are checked here, then enabling, update requests
 * and routines are passed to the Scene, which holds the live list and the routine runner.
 */
#include "platform/scene/behaviour.h"

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace vn {

Behaviour::~Behaviour() {
  // Normally the scene has disabled us before freeing; this covers a component freed outside that path.
  if (live_ && scene_ && liveIndex_ >= 0 && static_cast<size_t>(liveIndex_) < scene_->live_.size() &&
      scene_->live_[liveIndex_] == this) {
    // The slot is nulled, not erased, so the liveIndex_ of other behaviours still points at their
    // own slots.
    scene_->live_[liveIndex_] = nullptr;
    --scene_->liveCount_;
    ++scene_->liveHoles_;
    scene_->routines_.StopAll(this);
  }
  if (requested_ && scene_) scene_->DropRequests(*this);
}

void Behaviour::RequestUpdate() {
  if (live_ && scene_) scene_->Request(scene_->updateRequests_, *this);
}

void Behaviour::RequestLateUpdate() {
  if (live_ && scene_) scene_->Request(scene_->lateRequests_, *this);
}

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the early return, so a change made while detached or inactive is kept.
  enabled_ = on;
  GameObject* go = gameObject();
  Scene* scene = go ? go->scene() : nullptr;
  if (!scene || !go->activeInHierarchy() || destroyed_) return;
  if (on) {
    if (!awoken_) scene->AwakeBehaviour(*this);
    // Checked again because Awake is game code and may have disabled this behaviour or deactivated
    // its object.
    if (enabled_ && !live_ && go->activeInHierarchy()) scene->EnableBehaviour(*this);
  } else {
    scene->DisableBehaviour(*this);
  }
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
  if (!live_ || !scene_) {
    Log::Warning(DebugName() + ": a routine cannot start while the object is inactive");
    return 0;
  }
  return scene_->routines_.Start(this, std::move(routine), scene_->routineClock);
}

void Behaviour::StopCoroutine(RoutineId id) {
  // Id 0 matches no routine, since ids start at 1.
  if (scene_) scene_->routines_.Stop(id);
}

void Behaviour::StopAllCoroutines() {
  if (scene_) scene_->routines_.StopAll(this);
}

}  // namespace vn
