#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/spline/spline_path.h"
#include "platform/spline/spline_point.h"

namespace vn {

/// Shape a curve is built from. JSON: "circle", "ellipse", "square", "triangle", "rhombus", "line", "custom".
enum class ESplineShape { Circle, Ellipse, Square, Triangle, Rhombus, Line, Custom };

/// A line's curve in its object's local space: a built-in shape with its size, or custom points.
/// Prefab form (fields of the component; only those of the chosen shape are read):
///   {"shape": "circle", "radius": 2}
///   {"shape": "ellipse", "radiusX": 3, "radiusY": 1.5}
///   {"shape": "square", "halfSize": 1.5}
///   {"shape": "triangle", "radius": 2}
///   {"shape": "rhombus", "width": 3, "height": 2}
///   {"shape": "line", "from": [-2, 0], "to": [2, 0]}
///   {"shape": "custom", "closed": true, "smooth": true,
///    "points": [[0, 1], [1, 0], {"position": [0, -1], "in": [0.5, 0], "out": [-0.5, 0]}]}
/// "shape" defaults to "custom"; "closed" and "smooth" (default true) apply to custom points only: bare
/// points get Catmull-Rom handles when smooth, straight pieces when not.
/// Invalid sizes (not finite, not positive) log an error and leave the curve empty.
class SplineCurve : public Component {
  VN_COMPONENT(SplineCurve, vn::Component)

  ESplineShape Shape() const { return shape_; }
  /// The built curve; rebuilt on first use after a change.
  const SplinePath& Path() const {
    if (dirty_) Build();
    return path_;
  }
  bool Closed() const { return Path().Closed(); }
  float Length() const { return Path().Length(); }
  /// Goes up by one each time the curve is rebuilt, so drawers know to resample.
  uint32_t Version() const {
    if (dirty_) Build();
    return version_;
  }

  void SetCircle(float radius);
  void SetEllipse(float radiusX, float radiusY);
  void SetSquare(float halfSize);
  void SetTriangle(float radius);
  void SetRhombus(float width, float height);
  void SetLine(Vec3 from, Vec3 to);
  void SetCustom(std::vector<SplinePoint> points, bool closed, bool smooth = true);
  /// The custom points as authored (automatic handles not filled in).
  const std::vector<SplinePoint>& Points() const { return points_; }

 private:
  /// Rebuilt on next use; what watches our object is told.
  void Changed();
  void Build() const;
  bool CheckSize(const char* name, float value) const;

  ESplineShape shape_ = ESplineShape::Custom;
  float radius_ = 1;
  float radiusX_ = 1;
  float radiusY_ = 1;
  float halfSize_ = 1;
  float width_ = 2;
  float height_ = 2;
  Vec3 from_{-1, 0, 0};
  Vec3 to_{1, 0, 0};
  std::vector<SplinePoint> points_;
  bool closed_ = true;
  bool smooth_ = true;

  mutable SplinePath path_;
  mutable bool dirty_ = true;
  mutable uint32_t version_ = 0;
};

void to_json(nlohmann::json& j, const ESplineShape& shape);
void from_json(const nlohmann::json& j, ESplineShape& shape);

}  // namespace vn
