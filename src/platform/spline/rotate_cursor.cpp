#include "platform/spline/rotate_cursor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/spline/curve_math.h"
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

Quat RotateCursor::FrameRotation(Vec3 tangent, Vec3 normal, Vec3 offsetDegrees) {
  Vec3 up = normal.Cross(tangent);
  if (up.Length() < 1e-6f) {
    // The tangent runs along the normal (a curve leaving its plane): any up across the tangent will do.
    up = std::fabs(tangent.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  }
  return (Quat::LookRotation(tangent, up) * Quat::Euler(offsetDegrees)).Normalized();
}

TranslateCursor* RotateCursor::Translate() const { return GetComponent<TranslateCursor>(); }

void RotateCursor::Attach(GameObject* object) {
  if (!object) return;
  if (std::find(attached_.begin(), attached_.end(), Ref<GameObject>(object)) == attached_.end())
    attached_.emplace_back(object);
  Apply();
}

void RotateCursor::Detach(GameObject* object) {
  Ref<GameObject> ref(object);
  attached_.erase(std::remove(attached_.begin(), attached_.end(), ref), attached_.end());
}

void RotateCursor::DetachAll() { attached_.clear(); }

void RotateCursor::Apply() {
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
  Vec3 position, tangent;
  math->EvaluateWorld(translate->Distance(), position, tangent);
  Vec3 normal = upSpace == ECursorUpSpace::Local ? transform().LocalToWorld().MultiplyVector({0, 0, 1}).Normalized()
                                                 : Vec3{0, 0, 1};
  if (normal.Length() <= 0) normal = {0, 0, 1};
  Quat rotation = FrameRotation(tangent, normal, offsetAngle);
  bool stale = false;
  for (const Ref<GameObject>& ref : attached_) {
    if (GameObject* go = ref.Get())
      go->transform.SetRotation(rotation);
    else
      stale = true;
  }
  if (stale) attached_.erase(std::remove(attached_.begin(), attached_.end(), nullptr), attached_.end());
}

}  // namespace vn
