#pragma once
#include "platform/core/math.h"

namespace vn {

/// Where physics shapes and curves draw themselves for debugging, apart from the renderer.
/// Coordinates are world space.
class DebugDraw {
 public:
  virtual ~DebugDraw() = default;
  virtual void Line(Vec3 from, Vec3 to, Color color) = 0;
  virtual void Circle(Vec3 center, float radius, Color color) = 0;
};

}  // namespace vn
