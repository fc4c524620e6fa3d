#pragma once
#include <vector>

#include "platform/spline/spline_cursor.h"

namespace vn {

class CurveMath;
class RotateCursor;
class SplinePath;
struct Mat4;

/// A point on the curve of its object, held as a distance along it (local curve units), that places the
/// attached objects there: each time the distance is set, and in LateUpdate after what the placement comes
/// from has changed (the curve, the line's transform, an attached object written by someone else), so
/// they follow a line that moves or spins. Rotate cursors on the same object are brought along then.
/// Needs a CurveMath (and SplineCurve) on its object.
///
/// Prefab fields: "distance" (float), "distanceRatio" (0..1; when given it is turned into a distance once
/// the curve is known and wins over "distance"; -1 means not given), "attached" (object paths).
class TranslateCursor : public SplineCursor {
  VN_COMPONENT(TranslateCursor, vn::SplineCursor)

  /// The distance as set; not wrapped (placement wraps it on closed curves and clamps it on open ones).
  float Distance() const { return distanceRatio_ >= 0 ? RatioAsDistance() : distance_; }
  /// Places the attached objects at once. Non-finite values are refused with a warning.
  void SetDistance(float distance);
  /// Distance / length; an authored ratio reads back exactly as written (1.0 stays 1.0).
  float DistanceRatio() const;
  void SetDistanceRatio(float ratio);

  /// Puts every attached object (and rotate-cursor object) where the cursor stands now.
  void Place();
  void PlaceAttached(const SplinePath* path, const Mat4& toWorld);  // the attached objects to the distance
  CurveMath* Math() const;

  void OnLateUpdateRequest() override { Place(); }

 private:
  void Refresh() override { Place(); }
  void WatchedChanged() override { RequestLateUpdate(); }
  void ResolveRatio();
  /// The authored ratio not yet turned into a distance, measured on the curve there is now.
  float RatioAsDistance() const;
  /// Looks up the CurveMath and the rotate cursors on our object again if its components have changed.
  void FindSiblings() const;
  [[gnu::noinline]] void LookUpSiblings() const;

  float distance_ = 0;
  float distanceRatio_ = -1;  // authored ratio not yet turned into a distance; < 0: none
  bool warnedNoMath_ = false;
  // Siblings found for the components of siblingsOwner_ as they were at siblingsStamp_; a copy, on
  // another object, looks for its own.
  mutable CurveMath* math_ = nullptr;
  mutable std::vector<RotateCursor*> rotates_;
  mutable const GameObject* siblingsOwner_ = nullptr;
  mutable uint64_t siblingsStamp_ = 0;
};

}  // namespace vn
