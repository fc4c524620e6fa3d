#pragma once
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"
#include "platform/spline/spline_cursor.h"

namespace vn {

class CurveMath;
class GameObject;
class SplineCurve;
class TranslateCursor;

/// Where the normal of the plane the attached objects turn in comes from.
/// JSON: "local" (the curve object's own z axis: the normal of the plane the curve is drawn in, turning
/// with the line) or "world" (world +z).
enum class ECursorUpSpace { Local, World };

/// Orients the attached objects along the curve's tangent at the distance of the TranslateCursor on the
/// same object; it is applied whenever that cursor places its objects. Needs the CurveMath there to have
/// computeTangents set.
///
/// The frame at a point: forward (z) = the tangent t, up (y) = n x t where n is the plane normal, so
/// right (x) = -n; then `offsetAngle` (Euler degrees) turns it about its own axes. With the offset
/// (0, -90, 0) an object's x axis points along the direction of travel, its y axis to the left of it and
/// its z axis along n: a picture drawn in the curve's plane turns with the curve and is never mirrored.
/// On an anticlockwise circle in the XY plane that is a rotation of (angle + 90) degrees about z.
class RotateCursor : public SplineCursor {
  VN_COMPONENT(RotateCursor, vn::SplineCursor)

  /// Euler degrees turning the frame about its own axes.
  const Vec3& OffsetAngle() const { return offsetAngle_; }
  void SetOffsetAngle(Vec3 degrees);
  ECursorUpSpace UpSpace() const { return upSpace_; }
  void SetUpSpace(ECursorUpSpace space);

  /// Orients the attached objects now.
  void Apply();
  TranslateCursor* Translate() const;

  /// Where the translate cursor stands, worked out once for all its rotate cursors.
  struct Spot {
    float distance = 0;
    const SplineCurve* curve = nullptr;
    uint64_t lineStamp = 0;           ///< our object's WorldStamp()
    const Mat4* toWorld = nullptr;    ///< our object's LocalToWorld(), current for lineStamp
    bool tangents = false;            ///< the CurveMath's computeTangents
  };
  /// Apply for the translate cursor on our object standing at `spot`, with its CurveMath.
  void ApplyAt(const Spot& spot, const CurveMath& math);

  /// The world rotation for unit tangent `tangent`, plane normal `normal` and the offset (pure).
  static Quat FrameRotation(Vec3 tangent, Vec3 normal, Vec3 offsetDegrees);
  /// The same through the shortcut for a line drawn in the XY plane (tangent with z = 0, normal +z).
  static Quat FlatFrameRotation(Vec3 tangent, Vec3 offsetDegrees);

 private:
  void Refresh() override { Apply(); }
  /// Placed again with the translate cursor, which orients us.
  void WatchedChanged() override;
  static Quat FrameRotation(Vec3 tangent, Vec3 normal, Quat offset);
  /// FrameRotation for a tangent in the XY plane (any length but zero) and the normal +z, where
  /// `flatFrame` is the frame of the tangent +x with the offset applied.
  static Quat PlanarFrameRotation(Vec3 tangent, Quat flatFrame);
  /// Works out Quat::Euler(offsetAngle) and the flat frame again when the angle has changed.
  void CacheOffset();

  Vec3 offsetAngle_;
  ECursorUpSpace upSpace_ = ECursorUpSpace::Local;
  bool warnedNoTangents_ = false;
  mutable TranslateCursor* translate_ = nullptr;
  mutable const GameObject* translateOwner_ = nullptr;
  mutable uint64_t translateStamp_ = 0;
  Vec3 offsetCachedFor_;
  Quat offsetCached_;
  Quat flatFrameCached_;
  bool hasOffsetCached_ = false;
  Vec3 normalCached_;  // the plane normal of the local up space for the line at normalStamp_
  uint64_t normalStamp_ = 0;
};

void to_json(nlohmann::json& j, const ECursorUpSpace& space);
void from_json(const nlohmann::json& j, ECursorUpSpace& space);

}  // namespace vn
