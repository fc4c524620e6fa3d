#pragma once
#include <deque>

#include "platform/core/math.h"
#include "platform/render/renderer.h"

namespace vn {

/// Draws the path its object travelled during the last `time` seconds. Positions are recorded after the
/// frame's updates (LateUpdate) while `emitting`; older points age out.
class TrailRenderer : public Renderer {
  VN_COMPONENT(TrailRenderer, Renderer)
 public:
  float time = 0.5f;  ///< seconds a point stays
  bool emitting = true;
  float startWidth = 0.1f;
  float widthMultiplier = 1;
  Color color = Color::White();
  float minVertexDistance = 0.02f;  ///< world units moved before a new point is kept

  void Clear() { points_.clear(); }
  size_t PointCount() const { return points_.size(); }
  /// Records the current position at `now` (scaled seconds) and drops points older than `time`.
  void Record(double now);

  void OnEnable() override;
  void LateUpdate() override;
  using Renderer::AppendDraw;
  void AppendDraw(DrawList& list, const Affine2& localToWorld) const override;

 private:
  struct Point {
    Vec3 position;
    double time;
  };
  std::deque<Point> points_;
};

}  // namespace vn
