#pragma once
#include "platform/core/math.h"

namespace vn {
class GameObject;
class TranslateCursor;
class RotateCursor;
class CurveMath;
}  // namespace vn

/// The few spline and line-renderer calls level play makes, in one place.
class LineAccess {
 public:
  static vn::TranslateCursor* Translate(vn::GameObject* line);
  static vn::CurveMath* Math(vn::GameObject* line);
  static float Distance(const vn::TranslateCursor* cursor);
  static void SetDistance(vn::TranslateCursor* cursor, float distance);
  static float DistanceRatio(const vn::TranslateCursor* cursor);
  static void SetDistanceRatio(vn::TranslateCursor* cursor, float ratio);
  /// The cursor now places `object` on its curve.
  static void Attach(vn::TranslateCursor* cursor, vn::GameObject* object);
  /// The object stays where it is and no longer follows the curve.
  static void Detach(vn::TranslateCursor* cursor);
  static bool IsClosed(vn::GameObject* line);
  static float Length(vn::GameObject* line);
  /// Adds a rotate cursor to the line's copy and has its curve math compute tangents.
  static vn::RotateCursor* AddRotate(vn::GameObject* line);
  /// The rotate cursor turns `picture` along the tangent: up from the local up axis, offset (0, -90, 0).
  static void OrientAlongCurve(vn::RotateCursor* rotate, vn::GameObject* picture);
  /// Gives a line renderer without points the shape of its curve, in the line's own space.
  static void DrawCurve(vn::GameObject* line);
  /// Shows or hides the line's own line renderer.
  static void SetLineVisible(vn::GameObject* line, bool visible);
  /// World position at `distance`, wrapped onto a closed curve and clamped onto an open one.
  static vn::Vec3 PositionAt(const vn::CurveMath* math, float distance);
  /// The same for many points in one frame: `toWorld` is the line's LocalToWorld(), read once by the caller.
  static vn::Vec3 PositionAt(const vn::CurveMath* math, float distance, const vn::Mat4& toWorld);
};
