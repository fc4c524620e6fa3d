#pragma once
#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace vn {

/// A polyline of N points. Drawn width = startWidth * widthMultiplier * material width; colour = color * material
/// colour. Points are world positions when useWorldSpace, else local to the object.
class LineRenderer : public Renderer {
  VN_COMPONENT(LineRenderer, Renderer)
 public:
  std::vector<Vec3> positions;
  std::shared_ptr<Material> material;
  float startWidth = 0.1f;
  float widthMultiplier = 1;
  bool loop = false;
  bool useWorldSpace = true;
  Color color = Color::White();

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Grows with copies of the last point (or the origin), or drops points from the end.
  void SetPositionCount(int count);
  /// Out-of-range indices are ignored.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  /// Replaces all points; the count becomes the array's size.
  void SetPositions(std::span<const Vec3> points);

  float DrawnWidth() const;
  Color DrawnColor() const;
  using Renderer::AppendDraw;
  void AppendDraw(DrawList& list, const Affine2& localToWorld) const override;
};

}  // namespace vn
