/*
 * Finds a world shape's axis-aligned bounds from its centre and half extents.
 */
#include "platform/physics/shape_2d.h"

#include <cmath>

namespace vn {

void Shape2D::Bounds(Vec2& min, Vec2& max) const {
  Vec2 extent;
  if (kind == Kind::Circle) {
    extent = {radius, radius};
  } else {
    Vec2 ay = AxisY();
    // Half size (2, 1) turned 90 degrees gives extent (1, 2).
    extent = {std::fabs(axisX.x) * halfSize.x + std::fabs(ay.x) * halfSize.y,
              std::fabs(axisX.y) * halfSize.x + std::fabs(ay.y) * halfSize.y};
  }
  min = center - extent;
  max = center + extent;
}

}  // namespace vn
