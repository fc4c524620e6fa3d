#pragma once
#include <cstdint>

#include "platform/core/math.h"

namespace vn {

/// A collider's shape in world space: a circle, or a box that may be turned about z.
struct Shape2D {
  enum class Kind : uint8_t { Circle, Box };
  Kind kind = Kind::Circle;
  Vec2 center;
  float radius = 0;   ///< circle
  Vec2 halfSize;      ///< box, along its own axes
  Vec2 axisX{1, 0};   ///< box: unit x axis; its y axis is this turned +90 degrees

  static Shape2D Circle(Vec2 center, float radius) { return {Kind::Circle, center, radius, {}, {1, 0}}; }
  static Shape2D Box(Vec2 center, Vec2 halfSize, Vec2 axisX = {1, 0}) {
    return {Kind::Box, center, 0, halfSize, axisX};
  }
  Vec2 AxisY() const { return {-axisX.y, axisX.x}; }
  /// Axis-aligned bounds.
  void Bounds(Vec2& min, Vec2& max) const;
};

}  // namespace vn
