/*
 * Joins a collider to its scene's physics world while it is enabled and takes it out on disable or
 * destruction, with physics_ telling whether it is joined.
 */
#include "platform/physics/collider_2d.h"

#include "platform/physics/physics_2d.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace vn {


void Collider2D::Reflect(FieldTable<Collider2D>& f) {
  f.Field("isTrigger", &Collider2D::isTrigger).Field("offset", &Collider2D::offset);
}
VN_DEFINE_COMPONENT(Collider2D)

Collider2D::Collider2D(const Collider2D& other) : Behaviour(other), isTrigger(other.isTrigger), offset(other.offset) {}

// The world holds raw pointers to its colliders, so one freed while still joined has to be removed
// here.
Collider2D::~Collider2D() { Unregister(); }

void Collider2D::OnEnable() {
  if (physics_) return;
  // Our scene's own world: colliders of another game never meet ours.
  if (Physics2D* world = gameObject() && gameObject()->scene() ? gameObject()->scene()->physics() : nullptr)
    world->Add(*this);
}

void Collider2D::OnDisable() { Unregister(); }

void Collider2D::Unregister() {
  if (physics_) physics_->Remove(*this);
}

}  // namespace vn
