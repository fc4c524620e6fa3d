#include "platform/scene/object.h"

#include <algorithm>

namespace vn {

namespace detail {
constinit thread_local ObjectSlots* gObjectSlots = nullptr;
}  // namespace detail

namespace {

// Frees the thread's table when the thread ends, unless an object still lives in it.
struct SlotsKeeper {
  ~SlotsKeeper() {
    detail::ObjectSlots* s = detail::gObjectSlots;
    if (!s || std::any_of(s->slots.begin(), s->slots.end(), [](const detail::ObjectSlots::Slot& o) { return o.object != nullptr; })) return;
    detail::gObjectSlots = nullptr;
    delete s;
  }
};
thread_local SlotsKeeper slotsKeeper;

detail::ObjectSlots& GetSlots() {
  if (!detail::gObjectSlots) {
    detail::gObjectSlots = new detail::ObjectSlots();
    (void)&slotsKeeper;  // odr-use: the keeper is made with the table
  }
  return *detail::gObjectSlots;
}

ObjectId Acquire(Object* object) {
  detail::ObjectSlots& s = GetSlots();
  uint32_t index;
  if (!s.freeList.empty()) {
    index = s.freeList.back();
    s.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(s.slots.size());
    s.slots.push_back({nullptr, 0});
  }
  detail::ObjectSlots::Slot& slot = s.slots[index];
  slot.object = object;
  uint32_t gen = ++slot.generation;
  if (gen == 0) gen = ++slot.generation;  // 0 means null
  return {index, gen};
}

}  // namespace

Object::Object() : id_(Acquire(this)) {}
Object::Object(const Object&) : id_(Acquire(this)) {}

Object::~Object() {
  detail::ObjectSlots& s = GetSlots();
  if (id_.index < s.slots.size() && s.slots[id_.index].object == this) {
    s.slots[id_.index].object = nullptr;
    ++s.slots[id_.index].generation;  // a freed slot's old handles no longer match
    s.freeList.push_back(id_.index);
  }
}

}  // namespace vn
