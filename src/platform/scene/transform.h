#pragma once
#include "platform/core/math.h"

namespace vn {

class GameObject;

/// Position, rotation and scale of a GameObject relative to its parent; world values are derived on read.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};

  Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  /// Product of the scales up the chain (exact without rotated non-uniform parents).
  Vec3 LossyScale() const;

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().MultiplyPoint(world); }
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }

  /// Adds a rotation of `degrees` (Euler) about the local axes.
  void Rotate(Vec3 degrees) { localRotation = (localRotation * Quat::Euler(degrees)).Normalized(); }
  void Translate(Vec3 delta) { localPosition += delta; }

 private:
  GameObject* owner_;
};

}  // namespace vn
