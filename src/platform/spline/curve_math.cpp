/*
 * Answers distance queries on the spline of the same object, in local units or through its
 * transform. The queries reach the spline through Path, which relies on the pointer cached by
 * Curve, and without a curve they fall back to zero length, the origin or a tangent along +x.
 * Distances stay local even in the world versions, since only the resulting point or vector is
 * transformed.
 */
#include "platform/spline/curve_math.h"

#include <cmath>
#include <vector>

#include "platform/physics/debug_draw.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/spline/spline_curve.h"

namespace vn {

void CurveMath::Reflect(FieldTable<CurveMath>& f) { f.Field("computeTangents", &CurveMath::computeTangents); }
VN_DEFINE_COMPONENT(CurveMath)

SplineCurve* CurveMath::Curve() const {
  const GameObject* self = gameObject();
  if (!self) return nullptr;
  // The owner is compared as well as the stamp, because a copied component brings along the
  // pointer cached for the other object. A null result is cached too, so an object without a curve
  // is not searched on each call.
  if (curveOwner_ != self || curveStamp_ != self->ComponentsStamp()) {
    curve_ = self->GetComponent<SplineCurve>();
    curveOwner_ = self;
    curveStamp_ = self->ComponentsStamp();
  }
  return curve_;
}

const SplinePath* CurveMath::Path() const {
  SplineCurve* c = Curve();
  return c ? &c->Path() : nullptr;
}

float CurveMath::Length() const {
  const SplinePath* p = Path();
  return p ? p->Length() : 0.0f;
}

bool CurveMath::Closed() const {
  const SplinePath* p = Path();
  return p && p->Closed();
}

float CurveMath::DistanceToRatio(float distance) const {
  const SplinePath* p = Path();
  return p ? p->DistanceToRatio(distance) : 0.0f;
}

float CurveMath::RatioToDistance(float ratio) const {
  const SplinePath* p = Path();
  return p ? p->RatioToDistance(ratio) : 0.0f;
}

Vec3 CurveMath::LocalPositionAt(float distance) const {
  const SplinePath* p = Path();
  return p ? p->PositionAt(distance) : Vec3{};
}

Vec3 CurveMath::LocalTangentAt(float distance) const {
  const SplinePath* p = Path();
  return p ? p->TangentAt(distance) : Vec3{1, 0, 0};
}

Vec3 CurveMath::PositionAt(float distance) const {
  Vec3 local = LocalPositionAt(distance);
  return gameObject() ? transform().TransformPoint(local) : local;
}

Vec3 CurveMath::TangentAt(float distance) const {
  if (!gameObject()) return LocalTangentAt(distance);
  uint64_t stamp;
  return TangentAt(distance, transform().LocalToWorld(stamp));
}

Vec3 CurveMath::TangentAt(float distance, const Mat4& toWorld) const {
  // One normalisation, after the matrix, instead of one before it and one after.
  const SplinePath* p = Path();
  if (!p) return {1, 0, 0};
  const Vec3 travel = p->TravelAt(distance);
  const Vec3 world = toWorld.MultiplyVector(travel);
  // Compared squared, so the limit of 1e-24 is a length of 1e-12. A travel of (3, 0, 0) under a
  // scale of 2 becomes (6, 0, 0), length2 is 36 and the result (1, 0, 0). If the matrix flattens
  // the vector, the local direction is returned instead of dividing by almost zero.
  const float length2 = world.Dot(world);
  return length2 > 1e-24f ? world * (1.0f / std::sqrt(length2)) : travel.Normalized();
}

Vec3 CurveMath::TravelAt(float distance, const Mat4& toWorld) const {
  const SplinePath* p = Path();
  return toWorld.MultiplyVector(p ? p->TravelAt(distance) : Vec3{1, 0, 0});
}

void CurveMath::EvaluateWorld(float distance, Vec3& position, Vec3& tangent) const {
  const SplinePath* p = Path();
  if (!p) {
    position = {};
    tangent = {1, 0, 0};
  } else {
    p->Evaluate(distance, position, tangent);
  }
  if (!gameObject()) return;
  Mat4 toWorld = transform().LocalToWorld();
  // The position takes the matrix's translation, while the tangent below is only turned and
  // scaled.
  position = toWorld.MultiplyPoint(position);
  Vec3 world = toWorld.MultiplyVector(tangent).Normalized();
  // A tangent flattened by the matrix keeps its local value.
  if (world.Length() > 0) tangent = world;
}

void CurveMath::DrawDebug(DebugDraw& draw, Color color) const {
  const SplinePath* p = Path();
  if (!p) return;
  std::vector<Vec3> points;
  p->Sample(points, 16);
  if (points.size() < 2) return;
  Mat4 toWorld = gameObject() ? transform().LocalToWorld() : Mat4{};
  for (Vec3& v : points) v = toWorld.MultiplyPoint(v);
  for (size_t i = 0; i + 1 < points.size(); ++i) draw.Line(points[i], points[i + 1], color);
  // The loop joins neighbours only, so 4 points give 3 lines; a closed path needs this fourth one
  // back to the start.
  if (p->Closed()) draw.Line(points.back(), points.front(), color);
}

}  // namespace vn
