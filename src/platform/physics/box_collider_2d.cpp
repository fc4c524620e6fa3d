/*
 * Turns the local size and offset into a world centre, half extents and x axis, all taken from a
 * single fetch of the world matrix.
 */
#include "platform/physics/box_collider_2d.h"

#include <cmath>

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"

namespace vn {

void BoxCollider2D::Reflect(FieldTable<BoxCollider2D>& f) { f.Field("size", &BoxCollider2D::size); }
VN_DEFINE_COMPONENT(BoxCollider2D)

void BoxCollider2D::WorldShapeInto(Shape2D& out) const {
  Vec2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
  if (!gameObject()) {
    out = Shape2D::Box(offset, half);
    return;
  }
  uint64_t stamp;
  const Mat4& m = transform().LocalToWorld(stamp);
  Vec3 center = m.MultiplyPoint(Vec3{offset});
  Vec3 colX{m.m[0], m.m[1], m.m[2]}, colY{m.m[4], m.m[5], m.m[6]};
  Vec2 axis = colX.XY().Normalized();
  // An x column with no length in the plane gives no direction, so world x stands in.
  if (axis.Length() <= 0) axis = {1, 0};
  out = Shape2D::Box(center.XY(), {half.x * colX.Length(), half.y * colY.Length()}, axis);
}

}  // namespace vn
