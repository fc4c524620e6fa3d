#include "platform/spline/translate_cursor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/log.h"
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

CurveMath* TranslateCursor::Math() const {
  CurveMath* m = math_.Get();
  if (m && m->gameObject() == gameObject()) return m;
  m = GetComponent<CurveMath>();
  math_ = m;
  return m;
}

namespace {
uint32_t Bits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
uint64_t ParentStamp(const GameObject& object) {
  const Transform* p = object.transform.parent();
  return p ? p->WorldStamp() : 0;
}
}  // namespace

const std::vector<RotateCursor*>& TranslateCursor::Rotates() const {
  const GameObject* self = gameObject();
  if (!self) {
    rotates_.clear();
    rotatesOwner_ = nullptr;
    return rotates_;
  }
  if (rotatesOwner_ != self || rotatesStamp_ != self->ComponentsStamp()) {
    rotates_.clear();
    for (const auto& c : self->components())
      if (auto* rotate = dynamic_cast<RotateCursor*>(c.get())) rotates_.push_back(rotate);
    rotatesOwner_ = self;
    rotatesStamp_ = self->ComponentsStamp();
  }
  return rotates_;
}

void TranslateCursor::ResolveRatio() {
  if (distanceRatio_ < 0) return;
  CurveMath* m = Math();
  if (!m || m->Length() <= 0) return;  // keep the ratio until there is a curve to measure
  distance_ = m->RatioToDistance(distanceRatio_);
  distanceRatio_ = -1;
}

float TranslateCursor::Distance() const {
  if (distanceRatio_ >= 0) {
    CurveMath* m = Math();
    return m ? m->RatioToDistance(distanceRatio_) : 0.0f;
  }
  return distance_;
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
  placed_.distanceBits = Bits(distance_);
  placed_.curve = curve ? curve->Id() : ObjectId{};
  placed_.curveVersion = curve ? curve->Version() : 0;
  placed_.lineStamp = self->transform.WorldStamp();
  placed_.objects.clear();
  if (!attached_.empty()) {
    Vec3 position = m->PositionAt(distance_);
    bool stale = false;
    for (const Ref<GameObject>& ref : attached_) {
      if (GameObject* go = ref.Get()) {
        go->transform.SetPosition(position);
        placed_.objects.push_back({ParentStamp(*go), go->transform.localPosition});
      } else {
        stale = true;
      }
    }
    if (stale) attached_.erase(std::remove(attached_.begin(), attached_.end(), nullptr), attached_.end());
  }
  for (RotateCursor* rotate : Rotates()) rotate->Apply();
  placed_.valid = placed_.objects.size() == attached_.size();
}

bool TranslateCursor::IsPlaced() const {
  if (!placed_.valid || distanceRatio_ >= 0 || Bits(distance_) != placed_.distanceBits) return false;
  const GameObject* self = gameObject();
  const CurveMath* m = self ? Math() : nullptr;
  if (!m) return false;
  const SplineCurve* curve = m->Curve();
  if ((curve ? curve->Id() : ObjectId{}) != placed_.curve || (curve ? curve->Version() : 0) != placed_.curveVersion)
    return false;
  if (self->transform.WorldStamp() != placed_.lineStamp || attached_.size() != placed_.objects.size()) return false;
  for (size_t i = 0; i < attached_.size(); ++i) {
    const GameObject* go = attached_[i].Get();
    const Placement::Written& w = placed_.objects[i];
    if (!go || ParentStamp(*go) != w.parentStamp || !SameBits(go->transform.localPosition, w.localPosition))
      return false;
  }
  for (const RotateCursor* rotate : Rotates())
    if (!rotate->IsApplied()) return false;
  return true;
}

void TranslateCursor::LateUpdate() {
  if (!IsPlaced()) Place();
}

}  // namespace vn
