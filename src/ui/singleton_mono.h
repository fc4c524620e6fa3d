#pragma once
#include <string>

#include "platform/core/log.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_slot.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

/// A scene component found or made on first use: Instance() returns the stored one, else the first live T
/// in the scene of the game this thread runs, else a new object there named after T holding a new T. Null
/// only when there is no scene at all.
template <class T>
class SingletonMono : public vn::Behaviour {
 public:
  static T* Instance() {
    if (T* stored = Stored().Get()) return stored;
    vn::Scene* scene = vn::Scene::OfThisThread();
    if (scene == nullptr) {
      vn::Log::Error(std::string(T::kTypeName) + ": no scene to find or create it in");
      return nullptr;
    }
    T* found = scene->FindObjectOfType<T>(true);
    if (found == nullptr) found = scene->CreateObject(T::kTypeName)->template AddComponent<T>();
    Stored() = found;
    return found;
  }
  static bool IsInstanceValid() { return Stored().Get() != nullptr; }
  /// Names the holder object after T.
  void Reset() { gameObject()->name = T::kTypeName; }

 private:
  // One per game: each game (scene) keeps its own in its table.
  static vn::GameSlot<T>& Stored() {
    static vn::GameSlot<T> stored;
    return stored;
  }
};
