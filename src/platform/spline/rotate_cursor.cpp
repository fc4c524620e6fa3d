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
  f.Field("offsetAngle", &RotateCursor::offsetAngle_).Field("upSpace", &RotateCursor::upSpace_);
}
VN_DEFINE_COMPONENT(RotateCursor)

void RotateCursor::SetOffsetAngle(Vec3 degrees) {
  offsetAngle_ = degrees;
  WatchedChanged();
}

void RotateCursor::SetUpSpace(ECursorUpSpace space) {
  upSpace_ = space;
  WatchedChanged();
}

void RotateCursor::WatchedChanged() {
  if (TranslateCursor* translate = Translate()) translate->RequestLateUpdate();
}


Quat RotateCursor::FrameRotation(Vec3 tangent, Vec3 normal, Vec3 offsetDegrees) {
  return FrameRotation(tangent, normal, Quat::Euler(offsetDegrees));
}

namespace {
// The frame of a tangent along +x in the XY plane with the normal +z, before any offset.
const Quat& FlatBaseFrame() {
  static const Quat frame = Quat::LookRotation({1, 0, 0}, {0, 1, 0});
  return frame;
}
}  // namespace

Quat RotateCursor::FlatFrameRotation(Vec3 tangent, Vec3 offsetDegrees) {
  return PlanarFrameRotation(tangent, FlatBaseFrame() * Quat::Euler(offsetDegrees));
}

Quat RotateCursor::FrameRotation(Vec3 tangent, Vec3 normal, Quat offset) {
  Vec3 up = normal.Cross(tangent);
  if (up.Dot(up) < 1e-12f) {
    // The tangent runs along the normal (a curve leaving its plane): any up across the tangent will do.
    up = std::fabs(tangent.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  }
  return (Quat::LookRotation(tangent, up) * offset).Normalized();
}

namespace {
// The turn about +z that takes +x along (x, y, 0), of any length but zero, from the half angle: the half-way
// vector between +x and the direction gives the quaternion up to one scale, so it costs two square roots
// and one division whatever the length.
Quat TurnAboutZ(float x, float y) {
  const float length = std::sqrt(x * x + y * y);
  const float k = 1.0f / std::sqrt(2 * length * (length + std::fabs(x)));
  return x >= 0 ? Quat{0, 0, y * k, (length + x) * k} : Quat{0, 0, (length - x) * k, y * k};
}

// Bit for bit: a -0 in the normal or the parent's turn takes the general path, as it always has.
template <class T>
bool IsExactly(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Quat RotateCursor::PlanarFrameRotation(Vec3 tangent, Quat flatFrame) {
  // Both factors are unit and the product is worked out afresh each time, so it needs no normalising.
  return TurnAboutZ(tangent.x, tangent.y) * flatFrame;
}

void RotateCursor::CacheOffset() {
  if (!hasOffsetCached_ || !(offsetCachedFor_ == offsetAngle_)) {
    offsetCached_ = Quat::Euler(offsetAngle_);
    flatFrameCached_ = FlatBaseFrame() * offsetCached_;
    offsetCachedFor_ = offsetAngle_;
    hasOffsetCached_ = true;
  }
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

void RotateCursor::Apply() {
  if (attached_.empty()) return;
  TranslateCursor* translate = Translate();
  CurveMath* math = translate ? translate->Math() : nullptr;
  if (!math) return;
  Spot spot;
  spot.distance = translate->Distance();
  spot.curve = math->Curve();
  spot.toWorld = &transform().LocalToWorld(spot.lineStamp);
  spot.tangents = math->computeTangents;
  ApplyAt(spot, *math);
}

void RotateCursor::ApplyAt(const Spot& spot, const CurveMath& math) {
  if (attached_.empty()) return;
  if (!spot.tangents) {
    if (!warnedNoTangents_) {
      warnedNoTangents_ = true;
      Log::Warning(DebugName() + ": the CurveMath does not compute tangents; set computeTangents to orient objects");
    }
    return;
  }
  // The curve and this object share one transform (the cursors and the math sit on the same object).
  const Mat4& toWorld = *spot.toWorld;
  const Vec3 travel = math.TravelAt(spot.distance, toWorld);
  Vec3 normal{0, 0, 1};
  if (upSpace_ == ECursorUpSpace::Local) {
    if (normalStamp_ != spot.lineStamp) {
      normalCached_ = toWorld.MultiplyVector({0, 0, 1}).Normalized();
      normalStamp_ = spot.lineStamp;
    }
    normal = normalCached_;
  }
  if (normal.Dot(normal) <= 0) normal = {0, 0, 1};
  CacheOffset();
  // A line drawn in the screen's plane (nearly all of them) turns its objects about z only: the frame is
  // the one of a tangent along +x, turned by the tangent's angle. Same rotation as the general frame.
  const bool flat = IsExactly(normal, Vec3{0, 0, 1}) && travel.z == 0 &&
                    travel.x * travel.x + travel.y * travel.y > 1e-24f;
  const Quat rotation = flat ? PlanarFrameRotation(travel, flatFrameCached_)
                             : FrameRotation(math.TangentAt(spot.distance, toWorld), normal, offsetCached_);
  BeginWrites();
  for (Transform* const* t = AttachedBegin(); t != AttachedEnd(); ++t) {
    const Transform* p = (*t)->parent();
    uint64_t parentStamp = 0;
    Quat local = rotation;
    if (p) {
      // Beats mostly sit under groups that are not turned: then there is nothing to take off.
      const Quat& parentRotation = p->Rotation(parentStamp);
      if (!IsExactly(parentRotation, Quat::Identity())) local = (parentRotation.Inverse() * rotation).Normalized();
    }
    (*t)->SetLocalRotation(local);
  }
  EndWrites();
}

}  // namespace vn
