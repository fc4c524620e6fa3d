#pragma once
#include <cstdint>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace vn {

class Collider2D;
class Scene;

/// A component with lifecycle callbacks. The scene calls them through the dispatch point.
class Behaviour : public Component {
 public:
  using Base = Component;
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const { return live_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  /// Called once after RequestUpdate / RequestLateUpdate, in the Update / LateUpdate pass.
  virtual void OnUpdateRequest() {}
  virtual void OnLateUpdateRequest() {}

  /// For work needed only after something changed: one OnLateUpdateRequest call in this frame's LateUpdate
  /// pass, at this behaviour's place among the LateUpdates, or in the next frame's once that place has
  /// passed. Asking again before the call is harmless; nothing happens while the behaviour is not active.
  void RequestLateUpdate();
  /// The same for the Update pass and OnUpdateRequest.
  void RequestUpdate();

  /// Runs the routine at once up to its first wait. Returns an id for StopCoroutine; 0 if it finished already
  /// or the behaviour is not active (routines, like in every engine of this kind, need an active owner).
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

 private:
  friend class Scene;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // awake, enabled and in an active hierarchy: OnEnable has run
  bool destroyed_ = false;
  uint8_t requested_ = 0;  // bits of the scene's request lists this behaviour is in
  uint8_t frameCallbacks_ = 0;  // the per-frame callbacks worth calling; set when it goes live
  int liveIndex_ = -1;
  Scene* scene_ = nullptr;
};

}  // namespace vn
