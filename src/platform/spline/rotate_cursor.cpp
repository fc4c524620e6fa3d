#include "platform/spline/rotate_cursor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/spline_curve.h"
#include "platform/spline/translate_cursor.h"

namespace vn {

void to_json(nlohmann::json& j, const ECursorUpSpace& space) { j = space == ECursorUpSpace::Local ? "local" : "world"; }

void from_json(const nlohmann::json& j, ECursorUpSpace& space) {
  std::string text = j.get<std::string>();
  if (text == "local") {
    space = ECursorUpSpace::Local;
  } else if (text == "world") {
    space = ECursorUpSpace::World;
  } else {
    throw std::invalid_argument("unknown up space '" + text + "': use local or world");
  }
}

void RotateCursor::Reflect(FieldTable<RotateCursor>& f) {
  f.Field("offsetAngle", &RotateCursor::offsetAngle)
      .Field("upSpace", &RotateCursor::upSpace)
      .Field("attached", &RotateCursor::attached_);
}
VN_DEFINE_COMPONENT(RotateCursor)

namespace {
uint32_t Bits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
uint64_t ParentStamp(const GameObject& object) {
  const Transform* p = object.transform.parent();
  return p ? p->WorldStamp() : 0;
}
}  // namespace

Quat RotateCursor::FrameRotation(Vec3 tangent, Vec3 normal, Vec3 offsetDegrees) {
  return FrameRotation(tangent, normal, Quat::Euler(offsetDegrees));
}

Quat RotateCursor::FrameRotation(Vec3 tangent, Vec3 normal, Quat offset) {
  Vec3 up = normal.Cross(tangent);
  if (up.Length() < 1e-6f) {
    // The tangent runs along the normal (a curve leaving its plane): any up across the tangent will do.
    up = std::fabs(tangent.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  }
  return (Quat::LookRotation(tangent, up) * offset).Normalized();
}

Quat RotateCursor::OffsetRotation() {
  if (!hasOffsetCached_ || !SameBits(offsetCachedFor_, offsetAngle)) {
    offsetCached_ = Quat::Euler(offsetAngle);
    offsetCachedFor_ = offsetAngle;
    hasOffsetCached_ = true;
  }
  return offsetCached_;
}

TranslateCursor* RotateCursor::Translate() const {
  const GameObject* self = gameObject();
  if (!self) return nullptr;
  if (translateOwner_ != self || translateStamp_ != self->ComponentsStamp()) {
    translate_ = GetComponent<TranslateCursor>();
    translateOwner_ = self;
    translateStamp_ = self->ComponentsStamp();
  }
  return translate_;
}

void RotateCursor::Attach(GameObject* object) {
  if (!object) return;
  if (std::find(attached_.begin(), attached_.end(), Ref<GameObject>(object)) == attached_.end())
    attached_.emplace_back(object);
  Apply();
}

void RotateCursor::Detach(GameObject* object) {
  Ref<GameObject> ref(object);
  attached_.erase(std::remove(attached_.begin(), attached_.end(), ref), attached_.end());
  applied_.valid = false;
}

void RotateCursor::DetachAll() {
  attached_.clear();
  applied_.valid = false;
}

void RotateCursor::Apply() {
  applied_.valid = false;
  if (attached_.empty()) return;
  TranslateCursor* translate = Translate();
  CurveMath* math = translate ? translate->Math() : nullptr;
  if (!math) return;
  if (!math->computeTangents) {
    if (!warnedNoTangents_) {
      warnedNoTangents_ = true;
      Log::Warning(DebugName() + ": the CurveMath does not compute tangents; set computeTangents to orient objects");
    }
    return;
  }
  const float distance = translate->Distance();
  const SplineCurve* curve = math->Curve();
  applied_.distanceBits = Bits(distance);
  applied_.curve = curve ? curve->Id() : ObjectId{};
  applied_.curveVersion = curve ? curve->Version() : 0;
  applied_.lineStamp = transform().WorldStamp();
  applied_.offsetAngle = offsetAngle;
  applied_.upSpace = upSpace;
  applied_.objects.clear();
  Vec3 position, tangent;
  math->EvaluateWorld(distance, position, tangent);
  Vec3 normal = upSpace == ECursorUpSpace::Local ? transform().LocalToWorld().MultiplyVector({0, 0, 1}).Normalized()
                                                 : Vec3{0, 0, 1};
  if (normal.Length() <= 0) normal = {0, 0, 1};
  Quat rotation = FrameRotation(tangent, normal, OffsetRotation());
  bool stale = false;
  for (const Ref<GameObject>& ref : attached_) {
    if (GameObject* go = ref.Get()) {
      go->transform.SetRotation(rotation);
      applied_.objects.push_back({ParentStamp(*go), go->transform.localRotation});
    } else {
      stale = true;
    }
  }
  if (stale) attached_.erase(std::remove(attached_.begin(), attached_.end(), nullptr), attached_.end());
  applied_.valid = applied_.objects.size() == attached_.size();
}

bool RotateCursor::IsApplied() const {
  if (attached_.empty()) return true;  // Apply would do nothing
  if (!applied_.valid || !gameObject()) return false;
  const TranslateCursor* translate = Translate();
  const CurveMath* math = translate ? translate->Math() : nullptr;
  if (!math || !math->computeTangents) return false;
  const SplineCurve* curve = math->Curve();
  if (Bits(translate->Distance()) != applied_.distanceBits || (curve ? curve->Id() : ObjectId{}) != applied_.curve ||
      (curve ? curve->Version() : 0) != applied_.curveVersion || upSpace != applied_.upSpace ||
      !SameBits(offsetAngle, applied_.offsetAngle) || transform().WorldStamp() != applied_.lineStamp ||
      attached_.size() != applied_.objects.size())
    return false;
  for (size_t i = 0; i < attached_.size(); ++i) {
    const GameObject* go = attached_[i].Get();
    const Applied::Written& w = applied_.objects[i];
    if (!go || ParentStamp(*go) != w.parentStamp || !SameBits(go->transform.localRotation, w.localRotation))
      return false;
  }
  return true;
}

}  // namespace vn
