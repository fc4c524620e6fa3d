#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

namespace vn {

class LineRenderer;

/// Keeps the LineRenderer on its object drawing the SplineCurve there: straight pieces by their ends (so
/// corners stay sharp), each curved piece by `curvedSteps` points, and the renderer's loop flag set for a
/// closed curve. Resamples when enabled, and in LateUpdate when the curve changed or, for a world-space
/// renderer, when the line moved. A disabled renderer is left alone until it is enabled again.
class CurveLineSampler : public Behaviour {
  VN_COMPONENT(CurveLineSampler, vn::Behaviour)

  /// Points per curved Bezier piece (a circle has 8 pieces).
  int curvedSteps = 16;

  /// Resamples now, whatever changed.
  void Refresh();

  void OnEnable() override;
  void LateUpdate() override;

 private:
  bool Stale(const LineRenderer& renderer) const;

  uint32_t drawnVersion_ = 0;
  Mat4 drawnToWorld_;
  bool drawnWorldSpace_ = false;
  bool drawn_ = false;
  std::vector<Vec3> scratch_;
};

}  // namespace vn
