#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/spline/spline_point.h"

namespace vn {

/// Point lists of the line shapes, in the local XY plane around the origin. Closed shapes run
/// anticlockwise (seen with +y up and +x right): circle and ellipse from (r, 0), square from its
/// top-right corner, triangle from its top vertex, rhombus from its right vertex. Handles are filled in.
class SplineShapes {
 public:
  /// Eight arcs: the radius stays within 4e-6 of true and the length within 3e-6 (relative).
  static std::vector<SplinePoint> Circle(float radius);
  static std::vector<SplinePoint> Ellipse(float radiusX, float radiusY);
  /// Corners at (+-halfSize, +-halfSize), sharp.
  static std::vector<SplinePoint> Square(float halfSize);
  /// Equilateral, vertices on a circle of `radius`, one vertex straight up; sharp.
  static std::vector<SplinePoint> Triangle(float radius);
  /// Vertices at (+-width/2, 0) and (0, +-height/2); sharp.
  static std::vector<SplinePoint> Rhombus(float width, float height);
  /// Open, straight from a to b.
  static std::vector<SplinePoint> Line(Vec3 from, Vec3 to);

  /// Gives every point flagged autoHandles its handles: smooth (Catmull-Rom, the curve passes every point
  /// with a continuous tangent) or sharp (straight pieces between points). Points with their own handles
  /// are kept as they are.
  static void ResolveHandles(std::vector<SplinePoint>& points, bool closed, bool smooth);
};

}  // namespace vn
