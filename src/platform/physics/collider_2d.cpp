/*
 * Keeps the one list of enabled colliders that physics walks. OnEnable appends the collider and
 * stores its slot in registryIndex_, where -1 means not listed; OnDisable and the destructor both
 * go through Unregister, which does nothing the second time.
 */
#include "platform/physics/collider_2d.h"

#include "platform/scene/field_table.h"

namespace vn {

namespace {
std::vector<Collider2D*>& Registry() {
  static std::vector<Collider2D*> registry;
  return registry;
}
uint64_t& NextSerial() {
  static uint64_t next = 1;
  return next;
}
}  // namespace

void Collider2D::Reflect(FieldTable<Collider2D>& f) {
  f.Field("isTrigger", &Collider2D::isTrigger).Field("offset", &Collider2D::offset);
}
VN_DEFINE_COMPONENT(Collider2D)

Collider2D::Collider2D(const Collider2D& other) : Behaviour(other), isTrigger(other.isTrigger), offset(other.offset) {}

Collider2D::~Collider2D() { Unregister(); }

const std::vector<Collider2D*>& Collider2D::Registered() { return Registry(); }

void Collider2D::OnEnable() {
  if (registryIndex_ >= 0) return;
  std::vector<Collider2D*>& registry = Registry();
  registryIndex_ = static_cast<int>(registry.size());
  registry.push_back(this);
  // Coming back after a disable takes a new serial, so physics sees a new participant.
  serial_ = NextSerial()++;
}

void Collider2D::OnDisable() { Unregister(); }

void Collider2D::Unregister() {
  if (registryIndex_ < 0) return;
  std::vector<Collider2D*>& registry = Registry();
  // Swap-remove; the world sorts by position and serial, so registry order never shows.
  Collider2D* last = registry.back();
  registry[registryIndex_] = last;
  // The last entry may be this collider itself, so its index is cleared only afterwards.
  last->registryIndex_ = registryIndex_;
  registry.pop_back();
  registryIndex_ = -1;
}

}  // namespace vn
