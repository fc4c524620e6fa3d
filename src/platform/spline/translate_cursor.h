#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"

namespace vn {

class CurveMath;
class GameObject;
class RotateCursor;

/// A point on the curve of its object, held as a distance along it (local curve units), that places the
/// attached objects there: each time the distance is set and again every LateUpdate, so they follow a
/// line that moves or spins. Rotate cursors on the same object are brought along at the same moments.
/// Needs a CurveMath (and SplineCurve) on its object. LateUpdate leaves alone a cursor whose placement
/// would write exactly what its objects already hold (nothing it reads from has changed).
///
/// Prefab fields: "distance" (float), "distanceRatio" (0..1; when given it is turned into a distance once
/// the curve is known and wins over "distance"; -1 means not given), "attached" (object paths).
class TranslateCursor : public Behaviour {
  VN_COMPONENT(TranslateCursor, vn::Behaviour)

  /// The distance as set; not wrapped (placement wraps it on closed curves and clamps it on open ones).
  float Distance() const { return distanceRatio_ >= 0 ? RatioAsDistance() : distance_; }
  /// Places the attached objects at once. Non-finite values are refused with a warning.
  void SetDistance(float distance);
  /// Distance / length; an authored ratio reads back exactly as written (1.0 stays 1.0).
  float DistanceRatio() const;
  void SetDistanceRatio(float ratio);

  /// Follows the cursor from now on (placed at once); attaching twice is harmless.
  void Attach(GameObject* object);
  /// Stops following; the object stays where it is.
  void Detach(GameObject* object);
  void DetachAll();
  const std::vector<Ref<GameObject>>& Attached() const { return attached_; }

  /// Puts every attached object (and rotate-cursor object) where the cursor stands now.
  void Place();
  CurveMath* Math() const;

  void LateUpdate() override;

 private:
  // What the last placement was computed from (bit for bit) and what it wrote. A copy starts without.
  struct Placement {
    struct Written {
      uint64_t parentStamp;
      Vec3 localPosition;
    };
    bool valid = false;
    uint32_t distanceBits = 0;
    ObjectId curve;
    uint32_t curveVersion = 0;
    uint64_t lineStamp = 0;
    std::vector<Written> objects;

    Placement() = default;
    Placement(const Placement&) {}
    Placement& operator=(const Placement&) {
      valid = false;
      return *this;
    }
  };

  void ResolveRatio();
  /// The authored ratio not yet turned into a distance, measured on the curve there is now.
  float RatioAsDistance() const;
  /// Looks up the CurveMath and the rotate cursors on our object again if its components have changed.
  void FindSiblings() const;
  /// Whether Place would write nothing new.
  bool IsPlaced() const;

  float distance_ = 0;
  float distanceRatio_ = -1;  // authored ratio not yet turned into a distance; < 0: none
  std::vector<Ref<GameObject>> attached_;
  bool warnedNoMath_ = false;
  // Siblings found for the components of siblingsOwner_ as they were at siblingsStamp_; a copy, on
  // another object, looks for its own.
  mutable CurveMath* math_ = nullptr;
  mutable std::vector<RotateCursor*> rotates_;
  mutable const GameObject* siblingsOwner_ = nullptr;
  mutable uint64_t siblingsStamp_ = 0;
  Placement placed_;
};

}  // namespace vn
