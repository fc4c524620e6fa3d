#include "platform/spline/translate_cursor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/rotate_cursor.h"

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
}

void TranslateCursor::DetachAll() { attached_.clear(); }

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
  if (!attached_.empty()) {
    Vec3 position = m->PositionAt(distance_);
    bool stale = false;
    for (const Ref<GameObject>& ref : attached_) {
      if (GameObject* go = ref.Get())
        go->transform.SetPosition(position);
      else
        stale = true;
    }
    if (stale) attached_.erase(std::remove(attached_.begin(), attached_.end(), nullptr), attached_.end());
  }
  for (const auto& c : self->components())
    if (auto* rotate = dynamic_cast<RotateCursor*>(c.get())) rotate->Apply();
}

void TranslateCursor::LateUpdate() { Place(); }

}  // namespace vn
