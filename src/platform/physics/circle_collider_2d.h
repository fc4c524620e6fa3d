#pragma once
#include "platform/physics/collider_2d.h"

namespace vn {

/// A circle; its world radius is `radius` times the larger of the object's |x| and |y| world scale.
class CircleCollider2D : public Collider2D {
  VN_COMPONENT(CircleCollider2D, vn::Collider2D)

  float radius = 0.5f;

  void WorldShapeInto(Shape2D& out) const override;
};

}  // namespace vn
