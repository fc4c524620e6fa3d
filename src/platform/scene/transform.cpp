#include "platform/scene/transform.h"

#include "platform/scene/game_object.h"

namespace vn {

Transform* Transform::parent() const {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? &p->transform : nullptr;
}

Mat4 Transform::LocalToWorld() const {
  Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
  const Transform* p = parent();
  return p ? p->LocalToWorld() * local : local;
}

Vec3 Transform::Position() const {
  const Transform* p = parent();
  return p ? p->LocalToWorld().MultiplyPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition = p ? p->WorldToLocal().MultiplyPoint(world) : world;
}

Quat Transform::Rotation() const {
  const Transform* p = parent();
  return p ? (p->Rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  localRotation = p ? (p->Rotation().Inverse() * world).Normalized() : world;
}

Vec3 Transform::LossyScale() const {
  const Transform* p = parent();
  return p ? p->LossyScale().Scaled(localScale) : localScale;
}

}  // namespace vn
