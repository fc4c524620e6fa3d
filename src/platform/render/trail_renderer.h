#pragma once
#include <cstddef>
#include <vector>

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

  void Clear() { head_ = count_ = 0; }
  size_t PointCount() const { return count_; }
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
  // The points, oldest first, in a ring that keeps its storage: a trail in steady flight allocates nothing.
  const Point& At(size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
  Point& At(size_t i) { return ring_[(head_ + i) % ring_.size()]; }
  void PushBack(const Point& point);
  void PopFront() {
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
  std::vector<Point> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace vn
