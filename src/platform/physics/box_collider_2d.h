#pragma once
#include "platform/physics/collider_2d.h"

namespace vn {

/// A box of `size` centred on the offset, scaled and turned (about z) with the object.
class BoxCollider2D : public Collider2D {
  VN_COMPONENT(BoxCollider2D, vn::Collider2D)

  Vec2 size{1, 1};

  void WorldShapeInto(Shape2D& out) const override;
};

}  // namespace vn
