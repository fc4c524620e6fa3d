#pragma once
#include <string>

#include "platform/core/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_slot.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

/// A scene component that registers itself when created. Instance() is the registered one, or null with a
/// warning while none was created yet. A second object of the same kind destroys itself at creation, so the
/// first one stays for the run (the game has one scene, so nothing is needed to keep it across loads).
template <class T>
class SingletonMonoAwake : public vn::Behaviour {
 public:
  static T* Instance() {
    T* stored = Stored().Get();
    if (stored == nullptr) vn::Log::Warning(std::string(T::kTypeName) + " is not created yet");
    return stored;
  }
  /// The registered one without the warning, for code that only asks whether it exists.
  static T* InstanceOrNull() { return Stored().Get(); }

  void Awake() override {
    if (Stored().Get() != nullptr) {
      vn::Destroy(gameObject());
      return;
    }
    Stored() = static_cast<T*>(this);
    OnAwake();
  }

 protected:
  virtual void OnAwake() {}

 private:
  // One per game: each game (scene) keeps its own in its table.
  static vn::GameSlot<T>& Stored() {
    static vn::GameSlot<T> stored;
    return stored;
  }
};
