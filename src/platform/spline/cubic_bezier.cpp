#include "platform/spline/cubic_bezier.h"

namespace vn {

namespace {
constexpr float TINY = 1e-12f;
float LengthSq(Vec3 v) { return v.Dot(v); }
}  // namespace

Vec3 CubicBezier::Direction(float t) const {
  Vec3 d = Derivative(t);
  if (LengthSq(d) > TINY) return d.Normalized();
  // The derivative vanishes at an end whose handle sits on the point: the curve leaves toward the next
  // control point that differs.
  Vec3 fallback = t < 0.5f ? (LengthSq(p2 - p0) > TINY ? p2 - p0 : p3 - p0)
                           : (LengthSq(p3 - p1) > TINY ? p3 - p1 : p3 - p0);
  return fallback.Normalized();
}

bool CubicBezier::IsStraight() const {
  Vec3 chord = p3 - p0;
  float len2 = LengthSq(chord);
  if (len2 <= TINY) return LengthSq(p1 - p0) <= TINY && LengthSq(p2 - p0) <= TINY;
  auto onChord = [&](Vec3 p) {
    Vec3 rel = p - p0;
    float along = rel.Dot(chord) / len2;
    Vec3 off = rel - chord * along;
    return along >= -1e-5f && along <= 1 + 1e-5f && LengthSq(off) <= 1e-10f * len2;
  };
  return onChord(p1) && onChord(p2);
}

}  // namespace vn
