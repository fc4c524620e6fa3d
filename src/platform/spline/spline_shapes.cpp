#include "platform/spline/spline_shapes.h"

#include <cmath>

namespace vn {

namespace {

std::vector<SplinePoint> SharpPolygon(std::vector<Vec3> corners) {
  std::vector<SplinePoint> points;
  points.reserve(corners.size());
  for (Vec3 c : corners) points.push_back(SplinePoint::Auto(c));
  SplineShapes::ResolveHandles(points, true, false);
  return points;
}

}  // namespace

std::vector<SplinePoint> SplineShapes::Ellipse(float radiusX, float radiusY) {
  // A circle of n cubic arcs has handles of length 4/3 tan(pi / (2n)) along the tangent; the ellipse is its
  // image under a scaling, which keeps it an exact Bezier curve.
  constexpr int ARCS = 8;
  const double step = 2.0 * 3.14159265358979323846 / ARCS;
  const double handle = 4.0 / 3.0 * std::tan(step / 4.0);
  std::vector<SplinePoint> points;
  points.reserve(ARCS);
  for (int i = 0; i < ARCS; ++i) {
    double a = step * i, c = std::cos(a), s = std::sin(a);
    Vec3 p{static_cast<float>(radiusX * c), static_cast<float>(radiusY * s), 0};
    Vec3 out{static_cast<float>(-radiusX * s * handle), static_cast<float>(radiusY * c * handle), 0};
    points.push_back(SplinePoint::WithHandles(p, -out, out));
  }
  return points;
}

std::vector<SplinePoint> SplineShapes::Circle(float radius) { return Ellipse(radius, radius); }

std::vector<SplinePoint> SplineShapes::Square(float h) {
  return SharpPolygon({{h, h, 0}, {-h, h, 0}, {-h, -h, 0}, {h, -h, 0}});
}

std::vector<SplinePoint> SplineShapes::Triangle(float r) {
  const float x = r * std::sqrt(3.0f) * 0.5f;
  return SharpPolygon({{0, r, 0}, {-x, -0.5f * r, 0}, {x, -0.5f * r, 0}});
}

std::vector<SplinePoint> SplineShapes::Rhombus(float width, float height) {
  const float x = width * 0.5f, y = height * 0.5f;
  return SharpPolygon({{x, 0, 0}, {0, y, 0}, {-x, 0, 0}, {0, -y, 0}});
}

std::vector<SplinePoint> SplineShapes::Line(Vec3 from, Vec3 to) {
  std::vector<SplinePoint> points{SplinePoint::Auto(from), SplinePoint::Auto(to)};
  ResolveHandles(points, false, false);
  return points;
}

void SplineShapes::ResolveHandles(std::vector<SplinePoint>& points, bool closed, bool smooth) {
  const size_t n = points.size();
  if (n < 2) {
    for (SplinePoint& p : points) p.handleIn = p.handleOut = Vec3{};
    return;
  }
  // Neighbours as they stand before any handle is written (positions never change here).
  auto prev = [&](size_t i) -> const Vec3* {
    if (i > 0) return &points[i - 1].position;
    return closed ? &points[n - 1].position : nullptr;
  };
  auto next = [&](size_t i) -> const Vec3* {
    if (i + 1 < n) return &points[i + 1].position;
    return closed ? &points[0].position : nullptr;
  };
  for (size_t i = 0; i < n; ++i) {
    SplinePoint& p = points[i];
    if (!p.autoHandles) continue;
    const Vec3* a = prev(i);
    const Vec3* b = next(i);
    if (smooth) {
      // Catmull-Rom: the tangent at a point is half the chord between its neighbours; the Bezier handle is a
      // third of it. A free end uses the chord to its one neighbour.
      Vec3 tangent = a && b ? (*b - *a) * 0.5f : (b ? *b - p.position : p.position - *a);
      p.handleOut = b ? tangent / 3.0f : Vec3{};
      p.handleIn = a ? -tangent / 3.0f : Vec3{};
    } else {
      // Handles a third of the way along each side keep every piece straight and evenly parameterised.
      p.handleOut = b ? (*b - p.position) / 3.0f : Vec3{};
      p.handleIn = a ? (*a - p.position) / 3.0f : Vec3{};
    }
  }
}

}  // namespace vn
