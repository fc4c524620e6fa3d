#pragma once
#include "platform/core/math.h"

namespace vn {

/// One cubic Bezier segment: p0 and p3 are the ends, p1 and p2 the absolute handle positions.
struct CubicBezier {
  Vec3 p0, p1, p2, p3;

  Vec3 Position(float t) const {
    float u = 1 - t;
    float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
  }
  /// dB/dt; zero where a handle sits on its end point.
  Vec3 Derivative(float t) const {
    float u = 1 - t;
    return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
  }
  /// Unit direction of travel at t, also where the derivative vanishes (a sharp corner's handle on its
  /// point); zero only for a segment that does not move at all.
  Vec3 Direction(float t) const;
  /// True when all four points lie on one line through p0 and p3, in order (drawn as one straight piece).
  bool IsStraight() const;
};

}  // namespace vn
