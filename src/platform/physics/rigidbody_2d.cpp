/*
 * Moves an object by a velocity that gravity, forces and impulses change. AddForce only adds to
 * two sums; the next Integrate takes them into the velocity of a dynamic body, clears them for
 * either type and shifts the object. A body joins its scene's physics world when enabled and
 * leaves when disabled or freed.
 */
#include "platform/physics/rigidbody_2d.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace vn {

namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void to_json(nlohmann::json& j, const RigidbodyType2D& type) {
  j = type == RigidbodyType2D::Dynamic ? "dynamic" : "kinematic";
}

void from_json(const nlohmann::json& j, RigidbodyType2D& type) {
  std::string text = j.get<std::string>();
  if (text == "dynamic") {
    type = RigidbodyType2D::Dynamic;
  } else if (text == "kinematic") {
    type = RigidbodyType2D::Kinematic;
  } else {
    throw std::invalid_argument("unknown body type '" + text + "': use kinematic or dynamic");
  }
}

void Rigidbody2D::Reflect(FieldTable<Rigidbody2D>& f) {
  f.Field("bodyType", &Rigidbody2D::bodyType)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("mass", &Rigidbody2D::mass)
      .Field("velocity", &Rigidbody2D::velocity);
}
VN_DEFINE_COMPONENT(Rigidbody2D)

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Behaviour(other),
      bodyType(other.bodyType),
      gravityScale(other.gravityScale),
      mass(other.mass),
      velocity(other.velocity),
      force_(other.force_),
      impulse_(other.impulse_),
      pushed_(other.pushed_) {}

Rigidbody2D::~Rigidbody2D() { Unregister(); }

void Rigidbody2D::OnEnable() {
  if (physics_) return;
  if (Physics2D* world = gameObject() && gameObject()->scene() ? gameObject()->scene()->physics() : nullptr)
    world->Add(*this);
}

void Rigidbody2D::OnDisable() { Unregister(); }

void Rigidbody2D::Unregister() {
  if (physics_) physics_->Remove(*this);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!Finite(force)) {
    Log::Warning(DebugName() + ": AddForce needs finite numbers; the force is dropped");
    return;
  }
  if (mode == ForceMode2D::Force)
    force_ += force;
  else
    impulse_ += force;
  // Makes Moves() true, so even a resting kinematic body gets an Integrate call, which drops the
  // sums instead of keeping them until it turns dynamic.
  pushed_ = true;
}

void Rigidbody2D::Integrate(float dt, Vec2 gravity) {
  if (bodyType == RigidbodyType2D::Dynamic) {
    float invMass = std::isfinite(mass) && mass > 0 ? 1.0f / mass : 1.0f;
    // Only gravity and force are scaled by dt; an impulse counts in full. With mass 2, dt 0.02 and
    // no gravity, a force of 10 adds 0.1 and an impulse of 10 adds 5.
    velocity += (gravity * gravityScale + force_ * invMass) * dt + impulse_ * invMass;
  }
  force_ = impulse_ = Vec2{};
  pushed_ = false;
  // Finite forces can still overflow when summed, and velocity is a public field, so NaN or
  // infinity is reset before it reaches the position.
  if (!Finite(velocity)) velocity = {};
  if (!gameObject() || (velocity.x == 0 && velocity.y == 0)) return;
  Vec3 p = transform().Position();
  p.x += velocity.x * dt;
  p.y += velocity.y * dt;
  transform().SetPosition(p);
}

}  // namespace vn
