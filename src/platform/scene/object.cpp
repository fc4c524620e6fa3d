#include "platform/scene/object.h"

#include <vector>

namespace vn {
namespace {

// Main-thread only, like everything that touches the scene.
struct Slots {
  std::vector<Object*> objects{nullptr};  // slot 0 stays empty
  std::vector<uint32_t> generations{0};
  std::vector<uint32_t> freeList;
};

Slots& GetSlots() {
  static Slots slots;
  return slots;
}

ObjectId Acquire(Object* object) {
  Slots& s = GetSlots();
  uint32_t index;
  if (!s.freeList.empty()) {
    index = s.freeList.back();
    s.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(s.objects.size());
    s.objects.push_back(nullptr);
    s.generations.push_back(0);
  }
  s.objects[index] = object;
  uint32_t gen = ++s.generations[index];
  if (gen == 0) gen = ++s.generations[index];  // 0 means null
  return {index, gen};
}

}  // namespace

Object::Object() : id_(Acquire(this)) {}
Object::Object(const Object&) : id_(Acquire(this)) {}

Object::~Object() {
  Slots& s = GetSlots();
  if (id_.index < s.objects.size() && s.objects[id_.index] == this) {
    s.objects[id_.index] = nullptr;
    ++s.generations[id_.index];  // a freed slot's old handles no longer match
    s.freeList.push_back(id_.index);
  }
}

Object* Object::Resolve(ObjectId id) {
  if (id.generation == 0) return nullptr;
  Slots& s = GetSlots();
  if (id.index >= s.objects.size() || s.generations[id.index] != id.generation) return nullptr;
  return s.objects[id.index];
}

}  // namespace vn
