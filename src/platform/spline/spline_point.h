#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"

namespace vn {

/// One point of a curve with its Bezier handles, all in the curve's local space.
/// Handles are offsets from `position`: `handleIn` points back toward the previous point, `handleOut`
/// toward the next one.
struct SplinePoint {
  Vec3 position;
  Vec3 handleIn;
  Vec3 handleOut;
  /// Handles are worked out from the neighbours when the curve is built (smooth or sharp, as the curve says).
  bool autoHandles = true;

  static SplinePoint Auto(Vec3 p) { return {p, {}, {}, true}; }
  static SplinePoint WithHandles(Vec3 p, Vec3 in, Vec3 out) { return {p, in, out, false}; }
};

/// JSON: an automatic point is an array [x, y] or [x, y, z]; a point with its own handles is
/// {"position": [x, y], "in": [dx, dy], "out": [dx, dy]} (a missing handle is zero).
void to_json(nlohmann::json& j, const SplinePoint& p);
void from_json(const nlohmann::json& j, SplinePoint& p);

}  // namespace vn
