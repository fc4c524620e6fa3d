#pragma once
#include "platform/scene/behaviour.h"
#include "platform/scene/game_slot.h"
#include "platform/scene/object.h"

/// A scene component whose instance can also be set by hand: it stores itself when created and none is
/// stored, and clears the slot when it is destroyed while stored.
template <class T>
class ManualSingletonMono : public vn::Behaviour {
 public:
  static T* Instance() { return Stored().Get(); }
  static void SetInstance(T* instance) { Stored() = instance; }
  /// Names the holder object after T.
  void Reset() { gameObject()->name = T::kTypeName; }

  void Awake() override {
    if (Stored().Get() == nullptr) Stored() = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (Stored().Get() == this) Stored() = nullptr;
  }

 private:
  // One per game: each game (scene) keeps its own in its table.
  static vn::GameSlot<T>& Stored() {
    static vn::GameSlot<T> stored;
    return stored;
  }
};
