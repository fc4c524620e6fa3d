#include "platform/spline/translate_cursor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/bit_compare.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/rotate_cursor.h"
#include "platform/spline/spline_curve.h"

namespace vn {

void TranslateCursor::Reflect(FieldTable<TranslateCursor>& f) {
  f.Field("distance", &TranslateCursor::distance_)
      .Field("distanceRatio", &TranslateCursor::distanceRatio_)
      .Field("attached", &TranslateCursor::attached_);
}
VN_DEFINE_COMPONENT(TranslateCursor)

void TranslateCursor::FindSiblings() const {
  const GameObject* self = gameObject();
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

void TranslateCursor::Attach(GameObject* object) {
  if (!object) return;
  if (std::find(attached_.begin(), attached_.end(), Ref<GameObject>(object)) == attached_.end())
    attached_.emplace_back(object);
  Place();
}

void TranslateCursor::Detach(GameObject* object) {
  Ref<GameObject> ref(object);
  attached_.erase(std::remove(attached_.begin(), attached_.end(), ref), attached_.end());
  placed_.valid = false;
}

void TranslateCursor::DetachAll() {
  attached_.clear();
  placed_.valid = false;
}

void TranslateCursor::Place() {
  placed_.valid = false;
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
  placed_.distanceBits = FloatBits(distance_);
  placed_.curve = curve ? curve->Id() : ObjectId{};
  placed_.curveVersion = curve ? curve->Version() : 0;
  placed_.objects.clear();
  const Mat4& toWorld = self->transform.LocalToWorld(placed_.lineStamp);
  bool lineMoved = false;  // something placed was the line or above it
  if (!attached_.empty()) {
    const Vec3 position = m->PositionAt(distance_, toWorld);
    bool stale = false;
    for (const Ref<GameObject>& ref : attached_) {
      GameObject* go = ref.Get();
      if (!go) {
        stale = true;
        continue;
      }
      // SetPosition, keeping the stamp of the parent it went through.
      Placement::Written& w = placed_.objects.emplace_back();
      const Transform* p = go->transform.parent();
      w.parentStamp = 0;
      const Vec3 local = p ? p->WorldToLocal(w.parentStamp).MultiplyPoint(position) : position;
      go->transform.localPosition = local;
      w.localPosition = local;
      for (const Transform* t = &self->transform; t && !lineMoved; t = t->parent()) lineMoved = t == &go->transform;
    }
    if (stale) attached_.erase(std::remove(attached_.begin(), attached_.end(), nullptr), attached_.end());
  }
  if (!rotates_.empty()) {
    RotateCursor::Spot spot;
    spot.distance = Distance();
    spot.curve = curve;
    spot.curveVersion = placed_.curveVersion;
    spot.lineStamp = placed_.lineStamp;
    spot.toWorld = &toWorld;
    spot.tangents = m->computeTangents;
    bool first = true;
    for (RotateCursor* rotate : rotates_) {
      if (rotate->Translate() != this) {
        rotate->Apply();
        first = false;
        continue;
      }
      // Placing moves nothing but positions, so only the line's translation (which turning does not use)
      // can have changed; its stamp is read again all the same when what was placed or turned before may be
      // the line or above it, so that the record of what the turn came from stays exact.
      if (lineMoved || !first) spot.toWorld = &self->transform.LocalToWorld(spot.lineStamp);
      rotate->ApplyAt(spot, *m);
      first = false;
    }
  }
  placed_.valid = placed_.objects.size() == attached_.size();
}

bool TranslateCursor::IsPlaced() const {
  if (distanceRatio_ >= 0) return false;
  FindSiblings();
  if (attached_.empty() &&
      std::all_of(rotates_.begin(), rotates_.end(), [](const RotateCursor* r) { return r->Attached().empty(); }))
    return true;  // nothing to place
  if (!placed_.valid || FloatBits(distance_) != placed_.distanceBits) return false;
  const GameObject* self = gameObject();
  const CurveMath* m = self ? math_ : nullptr;
  if (!m) return false;
  const SplineCurve* curve = m->Curve();
  const uint32_t version = curve ? curve->Version() : 0;
  if ((curve ? curve->Id() : ObjectId{}) != placed_.curve || version != placed_.curveVersion) return false;
  const uint64_t lineStamp = self->transform.WorldStamp();
  if (lineStamp != placed_.lineStamp || attached_.size() != placed_.objects.size()) return false;
  for (size_t i = 0; i < attached_.size(); ++i) {
    const GameObject* go = attached_[i].Get();
    const Placement::Written& w = placed_.objects[i];
    if (!go || !SameBits(go->transform.localPosition, w.localPosition)) return false;
    const Transform* p = go->transform.parent();
    if ((p ? p->WorldStamp() : 0) != w.parentStamp) return false;
  }
  if (rotates_.empty()) return true;
  RotateCursor::Spot spot;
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
