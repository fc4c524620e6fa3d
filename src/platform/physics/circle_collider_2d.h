#pragma once
#include <cstdint>

#include "platform/physics/collider_2d.h"

namespace vn {

/// A circle; its world radius is `radius` times the larger of the object's |x| and |y| world scale.
class CircleCollider2D : public Collider2D {
  VN_COMPONENT(CircleCollider2D, vn::Collider2D)

  float radius = 0.5f;

  void WorldShapeInto(Shape2D& out) const override { CircleInto(out); }
  void CircleInto(Shape2D& out) const;

 private:
  // The world radius for `radius` under the shape of our transform at scaledStamp_ (stamps are never shared
  // between transforms, so a copy works out its own).
  mutable uint64_t scaledStamp_ = 0;
  mutable float scaledFor_ = 0;
  mutable float scaledRadius_ = 0;
};

}  // namespace vn
