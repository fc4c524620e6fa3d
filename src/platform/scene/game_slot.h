#pragma once
#include <cstddef>

#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace vn {

namespace detail {
/// A new index into every scene's slot table, once per GameSlot made.
size_t NextGameSlotIndex();
}  // namespace detail

/// Where a game keeps one of its one-of-a-kind objects (the game controller, the sound controller, what
/// the singleton bases find): declared once, as a static, and resolved in the table of the game this
/// thread is running (Scene::OfThisThread), so two games, on two threads or one after another, never share
/// one. Reads as null where no game runs.
template <class T>
class GameSlot {
 public:
  GameSlot() : index_(detail::NextGameSlotIndex()) {}
  GameSlot(const GameSlot&) = delete;
  GameSlot& operator=(const GameSlot&) = delete;

  T* Get() const {
    Scene* scene = Scene::OfThisThread();
    return scene ? static_cast<T*>(scene->Slot(index_).Get()) : nullptr;
  }
  /// Stores `object` in its own game's table (the running game's for null).
  GameSlot& operator=(T* object) {
    Scene* scene = object && object->gameObject() ? object->gameObject()->scene() : Scene::OfThisThread();
    if (scene) scene->Slot(index_) = static_cast<Object*>(object);
    return *this;
  }
  void Reset() { *this = nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  size_t index_;
};

}  // namespace vn
