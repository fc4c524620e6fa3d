#pragma once
#include <string>

#include "platform/core/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_slot.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

/// As SingletonMonoAwake, but the registration happens just before the component's first frame (then
/// OnStart runs), and asking for it before that logs an error.
template <class T>
class SingletonMonoStart : public vn::Behaviour {
 public:
  static T* Instance() {
    T* stored = Stored().Get();
    if (stored == nullptr) vn::Log::Error(std::string(T::kTypeName) + " is not created yet");
    return stored;
  }
  static T* InstanceOrNull() { return Stored().Get(); }

  void Start() override {
    if (Stored().Get() != nullptr) {
      vn::Destroy(gameObject());
      return;
    }
    Stored() = static_cast<T*>(this);
    OnStart();
  }

 protected:
  virtual void OnStart() {}

 private:
  // One per game: each game (scene) keeps its own in its table.
  static vn::GameSlot<T>& Stored() {
    static vn::GameSlot<T> stored;
    return stored;
  }
};
