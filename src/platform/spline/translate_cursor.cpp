#include "platform/spline/translate_cursor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/rotate_cursor.h"
#include "platform/spline/spline_curve.h"

namespace vn {

void TranslateCursor::Reflect(FieldTable<TranslateCursor>& f) {
  f.Field("distance", &TranslateCursor::distance_).Field("distanceRatio", &TranslateCursor::distanceRatio_);
}
VN_DEFINE_COMPONENT(TranslateCursor)

void TranslateCursor::FindSiblings() const {
  const GameObject* self = gameObject();
  if (siblingsOwner_ != self || !self || siblingsStamp_ != self->ComponentsStamp()) LookUpSiblings();
}

void TranslateCursor::LookUpSiblings() const {
  const GameObject* self = gameObject();
  math_ = nullptr;
  rotates_.clear();
  siblingsOwner_ = self;
  if (!self) return;
  siblingsStamp_ = self->ComponentsStamp();
  math_ = self->GetComponent<CurveMath>();
  for (const auto& c : self->components())
    if (auto* rotate = dynamic_cast<RotateCursor*>(c.get())) rotates_.push_back(rotate);
}

CurveMath* TranslateCursor::Math() const {
  FindSiblings();
  return math_;
}

void TranslateCursor::ResolveRatio() {
  if (distanceRatio_ < 0) return;
  CurveMath* m = Math();
  if (!m || m->Length() <= 0) return;  // keep the ratio until there is a curve to measure
  // With a ratio of 0.25 on a curve of length 20, distance_ becomes 5 and the ratio goes back to
  // -1, so distance_ counts from then on.
  distance_ = m->RatioToDistance(distanceRatio_);
  distanceRatio_ = -1;
}

float TranslateCursor::RatioAsDistance() const {
  CurveMath* m = Math();
  return m ? m->RatioToDistance(distanceRatio_) : 0.0f;
}

float TranslateCursor::DistanceRatio() const {
  if (distanceRatio_ >= 0) return distanceRatio_;
  CurveMath* m = Math();
  return m ? m->DistanceToRatio(distance_) : 0.0f;
}

void TranslateCursor::SetDistance(float distance) {
  if (!std::isfinite(distance)) {
    Log::Warning(DebugName() + ": distance must be a finite number; kept " + std::to_string(Distance()));
    return;
  }
  distance_ = distance;
  // A pending ratio wins over distance_, so it has to go or the new distance would be ignored.
  distanceRatio_ = -1;
  Place();
}

void TranslateCursor::SetDistanceRatio(float ratio) {
  if (!std::isfinite(ratio) || ratio < 0) {
    Log::Warning(DebugName() + ": distance ratio must be a number >= 0; kept " + std::to_string(DistanceRatio()));
    return;
  }
  distanceRatio_ = ratio;
  ResolveRatio();
  Place();
}

// Runs for every moving beat in every step: its calls are taken into one body.
[[gnu::flatten]] void TranslateCursor::PlaceAttached(const SplinePath* path, const Mat4& toWorld) {
  // Lines and the groups beats sit in mostly only translate: adding and taking away their offsets is
  // what the matrices would do.
  const Transform& line = gameObject()->transform;
  const Vec3 local = path ? path->PositionAt(distance_) : Vec3{};
  const Vec3 position = line.WorldIsTranslation() ? local + line.WorldTranslation() : toWorld.MultiplyPoint(local);
  uint64_t stamp = 0;
  for (Transform* const* t = AttachedBegin(); t != AttachedEnd(); ++t) {
    const Transform* p = (*t)->parent();
    const Vec3 inParent = !p                          ? position
                          : p->WorldIsTranslation() ? position - p->WorldTranslation()
                                                    : p->WorldToLocal(stamp).MultiplyPoint(position);
    (*t)->SetLocalPosition(inParent, Watcher());
  }
}

void TranslateCursor::Place() {
  GameObject* self = gameObject();
  if (!self) return;
  CurveMath* m = Math();
  if (!m) {
    if (!warnedNoMath_ && !attached_.empty()) {
      warnedNoMath_ = true;
      Log::Warning(DebugName() + ": no CurveMath on this object; attached objects are not placed");
    }
    return;
  }
  ResolveRatio();
  const SplineCurve* curve = m->Curve();
  const SplinePath* path = curve ? &curve->Path() : nullptr;
  BeginWrites();
  for (RotateCursor* rotate : rotates_) HoldWrites(*rotate, true);  // moving a picture's holder turns nothing
  // Written objects that are the line or above it tell the line's watchers: placed again from where it went.
  uint64_t stamp = 0;
  const Mat4& toWorld = self->transform.LocalToWorld(stamp);
  if (AttachedBegin() != AttachedEnd()) PlaceAttached(path, toWorld);
  if (!rotates_.empty()) {
    RotateCursor::Spot spot;
    spot.distance = Distance();
    spot.curve = curve;
    spot.tangents = m->computeTangents;
    for (RotateCursor* rotate : rotates_) {
      if (rotate->Translate() != this) {
        rotate->Apply();
        continue;
      }
      // Read again: what was placed or turned before may be the line or above it.
      spot.toWorld = &self->transform.LocalToWorld(spot.lineStamp);
      rotate->ApplyAt(spot, *m);
    }
  }
  for (RotateCursor* rotate : rotates_) HoldWrites(*rotate, false);
  EndWrites();
}

}  // namespace vn
