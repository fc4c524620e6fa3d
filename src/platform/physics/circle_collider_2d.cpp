#include "platform/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"

namespace vn {

void CircleCollider2D::Reflect(FieldTable<CircleCollider2D>& f) { f.Field("radius", &CircleCollider2D::radius); }
VN_DEFINE_COMPONENT(CircleCollider2D)

void CircleCollider2D::CircleInto(Shape2D& out) const {
  if (!gameObject()) {
    out = Shape2D::Circle(offset, radius);
    return;
  }
  // One walk up the tree: the columns of the world matrix carry the world scale of each axis.
  uint64_t stamp;
  const Mat4& m = transform().LocalToWorld(stamp);
  const uint64_t shapeStamp = transform().ShapeStamp();
  if (shapeStamp != scaledStamp_ || !(radius == scaledFor_)) {
    // The larger of the two axis scales; the square root is monotonic and exact to the ulp, so taking it of
    // the larger square gives the same number as the larger of the two roots. Kept while only the position
    // moves.
    const float sx2 = m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2];
    const float sy2 = m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6];
    scaledRadius_ = std::fabs(radius) * std::sqrt(std::max(sx2, sy2));
    scaledStamp_ = shapeStamp;
    scaledFor_ = radius;
  }
  out.kind = Shape2D::Kind::Circle;
  out.center = offset.x == 0 && offset.y == 0 ? Vec2{m.m[12], m.m[13]} : m.MultiplyPoint(Vec3{offset}).XY();
  out.radius = scaledRadius_;
  out.halfSize = {};
  out.axisX = {1, 0};
}

}  // namespace vn
