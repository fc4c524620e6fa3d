#pragma once
#include "platform/physics/shape_2d.h"

namespace vn {

/// Overlap tests between world shapes. Shapes that only touch (distance exactly zero) do not overlap.
class Collision2D {
 public:
  static bool Overlap(const Shape2D& a, const Shape2D& b);
  static bool CircleCircle(Vec2 centerA, float radiusA, Vec2 centerB, float radiusB);
  static bool CircleBox(Vec2 center, float radius, const Shape2D& box);
  /// Separating axis test on the four box axes.
  static bool BoxBox(const Shape2D& a, const Shape2D& b);
};

}  // namespace vn
