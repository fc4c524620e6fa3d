/*
 * Turns a distance along the object's curve into a world position, writes it to the attached
 * objects and hands the same spot to the object's rotate cursors. The setters call Place at once;
 * LateUpdate calls it again when IsPlaced finds that the curve, the line's transform or something
 * written differs from what Place recorded. An input added to Place therefore needs a matching
 * comparison in IsPlaced, or its changes go unseen.
 */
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
  // The raw sibling pointers hold only for this owner and this components stamp; any other pair
  // drops them and searches again. Without an owner the early return is never taken, so the
  // pointers are cleared.
  if (siblingsOwner_ == self && self && siblingsStamp_ == self->ComponentsStamp()) return;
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

void TranslateCursor::Place() {
  Forget();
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
  // Has to come before distance_ is read below. If the curve has no length yet the ratio stays
  // pending, and IsPlaced then asks for another Place every LateUpdate.
  ResolveRatio();
  const SplineCurve* curve = m->Curve();
  // No curve is recorded as an empty id and version 0; IsPlaced uses the same substitutes, so
  // "still no curve" compares as unchanged.
  placedCurve_ = curve ? curve->Id() : ObjectId{};
  placedCurveVersion_ = curve ? curve->Version() : 0;
  BeginWrites();
  // The line's stamp from before the writes: placing the line itself (or what is above it) shows as a
  // change next frame, and is placed again from where the line went.
  const Mat4& toWorld = self->transform.LocalToWorld(placedLineStamp_);
  if (!attached_.empty()) {
    const Vec3 position = m->PositionAt(distance_, toWorld);
    for (const Ref<GameObject>& ref : attached_) {
      GameObject* go = ref.Get();
      const Transform* p = go->transform.parent();
      uint64_t parentStamp = 0;
      // The position is in world space but the transform takes a local one, so it goes through the
      // parent's inverse; an object without a parent takes it as it is.
      go->transform.SetLocalPosition(p ? p->WorldToLocal(parentStamp).MultiplyPoint(position) : position);
      Wrote(parentStamp);
    }
  }
  if (!rotates_.empty()) {
    RotateCursor::Spot spot;
    spot.distance = Distance();
    spot.curve = curve;
    spot.curveVersion = placedCurveVersion_;
    spot.tangents = m->computeTangents;
    for (RotateCursor* rotate : rotates_) {
      // A rotate cursor tied to another translate cursor must not turn its objects by this one's
      // spot, so it works out its own.
      if (rotate->Translate() != this) {
        rotate->Apply();
        continue;
      }
      // Read again: what was placed or turned before may be the line or above it.
      spot.toWorld = &self->transform.LocalToWorld(spot.lineStamp);
      rotate->ApplyAt(spot, *m);
    }
  }
  EndWrites();
}

bool TranslateCursor::IsPlaced() const {
  if (distanceRatio_ >= 0) return false;
  FindSiblings();
  if (attached_.empty() &&
      std::all_of(rotates_.begin(), rotates_.end(), [](const RotateCursor* r) { return r->Attached().empty(); }))
    return true;  // nothing to place
  const GameObject* self = gameObject();
  const CurveMath* m = self ? math_ : nullptr;
  if (!m || !StillWritten(false)) return false;
  const SplineCurve* curve = m->Curve();
  const uint32_t version = curve ? curve->Version() : 0;
  if ((curve ? curve->Id() : ObjectId{}) != placedCurve_ || version != placedCurveVersion_) return false;
  const uint64_t lineStamp = self->transform.WorldStamp();
  if (lineStamp != placedLineStamp_) return false;
  if (rotates_.empty()) return true;
  RotateCursor::Spot spot;
  // Place filled this from Distance(), which is the same value here: a pending ratio has already
  // returned false above.
  spot.distance = distance_;
  spot.curve = curve;
  spot.curveVersion = version;
  spot.lineStamp = lineStamp;
  spot.tangents = m->computeTangents;
  for (const RotateCursor* rotate : rotates_)
    if (!(rotate->Translate() == this ? rotate->IsAppliedAt(spot) : rotate->IsApplied())) return false;
  return true;
}

void TranslateCursor::LateUpdate() {
  if (!IsPlaced()) Place();
}

}  // namespace vn
