#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vn {

/// Identity of a live engine object: a slot index plus the slot's generation, so a stale id never resolves.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

namespace detail {
// Slot table of the live objects of one thread (a game and its objects live on the thread that made
// them, so two games on two threads never share it). Made on the thread's first object; freed when the
// thread ends with no object left, else kept, so that objects outliving static teardown still find it.
struct ObjectSlots {
  struct Slot {
    Object* object;
    uint32_t generation;
  };
  std::vector<Slot> slots{Slot{nullptr, 0}};  // slot 0 stays empty; a handle is checked in one place
  std::vector<uint32_t> freeList;
};
extern constinit thread_local ObjectSlots* gObjectSlots;
}  // namespace detail

/// Base of every scene object and component. Copying gives the copy a fresh identity.
class Object {
 public:
  Object();
  Object(const Object&);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return id_; }
  /// "object.Component" style name for log lines.
  virtual std::string DebugName() const { return "Object"; }
  /// The live object for an id, or null once it is gone.
  static Object* Resolve(ObjectId id);

 private:
  ObjectId id_;
};

inline Object* Object::Resolve(ObjectId id) {
  using detail::ObjectSlots;
  const ObjectSlots* s = detail::gObjectSlots;
  if (id.generation == 0 || !s || id.index >= s->slots.size()) return nullptr;
  const ObjectSlots::Slot& slot = s->slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

/// Safe handle: reads as null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace vn
