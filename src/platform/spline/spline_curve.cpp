/*
 * Holds the parameters of one shape and turns them into a SplinePath. The setters store values
 * unchecked and call Changed, which marks the path dirty and tells the transform's watchers. Build
 * then picks the points for the current shape, checks them and replaces path_, leaving it empty
 * when a value is unusable.
 */
#include "platform/spline/spline_curve.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/spline/spline_shapes.h"

namespace vn {

namespace {
// Indexed by the enumerator's value in both directions, so the order must match ESplineShape:
// "square" is found at index 2 and becomes the enumerator with value 2.
const char* const SHAPE_NAMES[] = {"circle", "ellipse", "square", "triangle", "rhombus", "line", "custom"};
}

void to_json(nlohmann::json& j, const ESplineShape& shape) { j = SHAPE_NAMES[static_cast<int>(shape)]; }

void from_json(const nlohmann::json& j, ESplineShape& shape) {
  std::string text = j.get<std::string>();
  // The bound must equal the number of names; a name past it could be written but not read back.
  for (int i = 0; i < 7; ++i)
    if (text == SHAPE_NAMES[i]) {
      shape = static_cast<ESplineShape>(i);
      return;
    }
  throw std::invalid_argument("unknown shape '" + text +
                              "': use circle, ellipse, square, triangle, rhombus, line or custom");
}

void SplineCurve::Changed() {
  dirty_ = true;
  // Cursors watch the transform, not the curve, so a new shape reaches them as if the line had
  // moved. Without an object only the dirty flag is set.
  if (GameObject* go = gameObject()) go->transform.TellWatchers();
}

void SplineCurve::Reflect(FieldTable<SplineCurve>& f) {
  f.Field("shape", &SplineCurve::shape_)
      .Field("radius", &SplineCurve::radius_)
      .Field("radiusX", &SplineCurve::radiusX_)
      .Field("radiusY", &SplineCurve::radiusY_)
      .Field("halfSize", &SplineCurve::halfSize_)
      .Field("width", &SplineCurve::width_)
      .Field("height", &SplineCurve::height_)
      .Field("from", &SplineCurve::from_)
      .Field("to", &SplineCurve::to_)
      .Field("points", &SplineCurve::points_)
      .Field("closed", &SplineCurve::closed_)
      .Field("smooth", &SplineCurve::smooth_);
}
VN_DEFINE_COMPONENT(SplineCurve)

bool SplineCurve::CheckSize(const char* name, float value) const {
  // Zero, negative, NaN and infinite sizes all fail.
  if (std::isfinite(value) && value > 0) return true;
  Log::Error(DebugName() + ": " + name + " must be a positive number, got " + std::to_string(value) +
             "; the curve is left empty");
  return false;
}

void SplineCurve::Build() const {
  // Flag, version and path are reset before any check, so a failed build also counts as done: the
  // curve is empty under a new version until Changed marks it again.
  dirty_ = false;
  ++version_;
  path_ = SplinePath();
  std::vector<SplinePoint> points;
  bool closed = true;
  switch (shape_) {
    case ESplineShape::Circle:
      if (!CheckSize("radius", radius_)) return;
      points = SplineShapes::Circle(radius_);
      break;
    case ESplineShape::Ellipse:
      // Stops at the first bad size: radiusX 0 with radiusY -1 logs only radiusX.
      if (!CheckSize("radiusX", radiusX_) || !CheckSize("radiusY", radiusY_)) return;
      points = SplineShapes::Ellipse(radiusX_, radiusY_);
      break;
    case ESplineShape::Square:
      if (!CheckSize("halfSize", halfSize_)) return;
      points = SplineShapes::Square(halfSize_);
      break;
    case ESplineShape::Triangle:
      if (!CheckSize("radius", radius_)) return;
      points = SplineShapes::Triangle(radius_);
      break;
    case ESplineShape::Rhombus:
      if (!CheckSize("width", width_) || !CheckSize("height", height_)) return;
      points = SplineShapes::Rhombus(width_, height_);
      break;
    case ESplineShape::Line:
      closed = false;
      points = SplineShapes::Line(from_, to_);
      break;
    case ESplineShape::Custom:
      closed = closed_;
      // Handles are resolved on a copy, so points_ keeps the values it was given.
      points = points_;
      SplineShapes::ResolveHandles(points, closed, smooth_);
      break;
  }
  // Line and custom points have no size check, so this is where a NaN coordinate in them is
  // caught, after handles are resolved.
  for (const SplinePoint& p : points)
    for (Vec3 v : {p.position, p.handleIn, p.handleOut})
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        Log::Error(DebugName() + ": a curve point is not a finite number; the curve is left empty");
        return;
      }
  path_ = SplinePath(points, closed);
}

void SplineCurve::SetCircle(float radius) {
  shape_ = ESplineShape::Circle;
  radius_ = radius;
  Changed();
}

void SplineCurve::SetEllipse(float radiusX, float radiusY) {
  shape_ = ESplineShape::Ellipse;
  radiusX_ = radiusX;
  radiusY_ = radiusY;
  Changed();
}

void SplineCurve::SetSquare(float halfSize) {
  shape_ = ESplineShape::Square;
  halfSize_ = halfSize;
  Changed();
}

void SplineCurve::SetTriangle(float radius) {
  shape_ = ESplineShape::Triangle;
  // Shared with the circle: SetCircle(2) then SetTriangle(3) leaves 3 for both shapes.
  radius_ = radius;
  Changed();
}

void SplineCurve::SetRhombus(float width, float height) {
  shape_ = ESplineShape::Rhombus;
  width_ = width;
  height_ = height;
  Changed();
}

void SplineCurve::SetLine(Vec3 from, Vec3 to) {
  shape_ = ESplineShape::Line;
  from_ = from;
  to_ = to;
  Changed();
}

void SplineCurve::SetCustom(std::vector<SplinePoint> points, bool closed, bool smooth) {
  shape_ = ESplineShape::Custom;
  points_ = std::move(points);
  closed_ = closed;
  smooth_ = smooth;
  Changed();
}

}  // namespace vn
