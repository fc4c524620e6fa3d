#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

namespace vn {

class Physics2D;

/// Kinematic bodies move only by their velocity; dynamic ones also fall and take forces.
/// JSON: "kinematic", "dynamic".
enum class RigidbodyType2D { Kinematic, Dynamic };
/// Force: newtons spread over the next fixed step. Impulse: a change of momentum at once.
enum class ForceMode2D { Force, Impulse };

/// A body that moves its object in the fixed step (after FixedUpdate): v += (g * gravityScale + F / m) * dt,
/// then position += v * dt (x and y of the world position; z is kept). Only bodies on active objects move.
class Rigidbody2D : public Behaviour {
  VN_COMPONENT(Rigidbody2D, vn::Behaviour)

  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType = RigidbodyType2D::Kinematic;
  float gravityScale = 1;
  /// Kilograms; a value that is not a positive number counts as 1.
  float mass = 1;
  /// World units per second.
  Vec2 velocity;

  void SetBodyType(RigidbodyType2D type) { bodyType = type; }
  /// Taken into the velocity at the next fixed step; ignored by kinematic bodies. Non-finite values are
  /// refused with a warning.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// One step of `dt` seconds under `gravity`; the physics world calls it.
  void Integrate(float dt, Vec2 gravity);
  /// Whether Integrate has anything to do: a resting kinematic body (a beat carried by its line) has not.
  bool Moves() const {
    return bodyType == RigidbodyType2D::Dynamic || pushed_ || velocity.x != 0 || velocity.y != 0;
  }

  void OnEnable() final;
  void OnDisable() final;

 private:
  void Unregister();
  Vec2 force_;
  Vec2 impulse_;
  bool pushed_ = false;  // a force or impulse waits for the next step
  friend class Physics2D;
  Physics2D* physics_ = nullptr;  // the world of our scene while we take part
  int registryIndex_ = -1;
};

void to_json(nlohmann::json& j, const RigidbodyType2D& type);
void from_json(const nlohmann::json& j, RigidbodyType2D& type);

}  // namespace vn
