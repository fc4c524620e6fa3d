#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/shape_2d.h"
#include "platform/scene/behaviour.h"

namespace vn {

class Physics2D;

/// Base of the 2D colliders. A collider takes part in physics while it is enabled on an active object:
/// it registers in OnEnable and leaves in OnDisable (so destroyed and inactive colliders drop out).
/// A pair of overlapping colliders reports a trigger contact when at least one of them is a trigger;
/// there is no contact response between solid colliders.
class Collider2D : public Behaviour {
  VN_ABSTRACT_COMPONENT(Collider2D, vn::Behaviour)

  Collider2D() = default;
  Collider2D(const Collider2D& other);
  ~Collider2D() override;

  bool isTrigger = false;
  /// Local offset of the shape from the object's origin.
  Vec2 offset;

  /// The shape in world space, from the object's transform.
  Shape2D WorldShape() const {
    Shape2D shape;
    WorldShapeInto(shape);
    return shape;
  }
  /// WorldShape written straight into `out` (the physics step fills its records in place).
  virtual void WorldShapeInto(Shape2D& out) const = 0;

  void OnEnable() final;
  void OnDisable() final;

  /// Rises with each registration in its physics world, so the order colliders joined in can be told
  /// (callback order).
  uint64_t RegistrationSerial() const { return serial_; }

 private:
  friend class Physics2D;
  void Unregister();
  Physics2D* physics_ = nullptr;  // the world of our scene while we take part
  int registryIndex_ = -1;
  uint64_t serial_ = 0;
};

}  // namespace vn
