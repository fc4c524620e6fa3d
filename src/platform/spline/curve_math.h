#pragma once
#include <cstdint>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace vn {

class DebugDraw;
class GameObject;
class SplineCurve;
class SplinePath;

/// Positions and tangents along the SplineCurve on the same object. Distances are measured along the
/// curve in its own (local) units, so a distance ratio picks the same point however the line is scaled;
/// the world versions go through the object's Transform.
class CurveMath : public Component {
  VN_COMPONENT(CurveMath, vn::Component)

  /// Tangents are wanted from this curve: rotate cursors orient their objects only when it is set.
  bool computeTangents = false;

  SplineCurve* Curve() const;
  /// Length along the curve in local units; 0 without a curve.
  float Length() const;
  bool Closed() const;
  float DistanceToRatio(float distance) const;
  float RatioToDistance(float ratio) const;

  Vec3 LocalPositionAt(float distance) const;
  Vec3 LocalTangentAt(float distance) const;
  Vec3 PositionAt(float distance) const;
  /// Unit vector in world space.
  Vec3 TangentAt(float distance) const;
  /// Both at once, in world space, with one transform walk.
  void EvaluateWorld(float distance, Vec3& position, Vec3& tangent) const;
  /// PositionAt and TangentAt for a caller that holds this object's LocalToWorld() already.
  Vec3 PositionAt(float distance, const Mat4& toWorld) const { return toWorld.MultiplyPoint(LocalPositionAt(distance)); }
  Vec3 TangentAt(float distance, const Mat4& toWorld) const;
  /// Along TangentAt(distance, toWorld) but not scaled to unit length (zero only where the matrix flattens it).
  Vec3 TravelAt(float distance, const Mat4& toWorld) const;

  /// Draws the curve in world space as short lines.
  void DrawDebug(DebugDraw& draw, Color color) const;

 private:
  const SplinePath* Path() const;
  // Looked up again when our object's components change; a copy, on another object, finds its own curve.
  mutable SplineCurve* curve_ = nullptr;
  mutable const GameObject* curveOwner_ = nullptr;
  mutable uint64_t curveStamp_ = 0;
};

}  // namespace vn
