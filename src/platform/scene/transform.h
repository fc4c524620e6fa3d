#pragma once
#include <cstdint>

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
  Transform* parent() const { return parent_; }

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

  Mat4 LocalToWorld() const { return World(); }
  Mat4 WorldToLocal() const { return WorldInverse(); }
  Vec3 TransformPoint(Vec3 local) const { return World().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldInverse().MultiplyPoint(world); }
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }

  /// Adds a rotation of `degrees` (Euler) about the local axes.
  void Rotate(Vec3 degrees) { localRotation = (localRotation * Quat::Euler(degrees)).Normalized(); }
  void Translate(Vec3 delta) { localPosition += delta; }

  /// Changes whenever the world matrix may have changed (this object's local values or any parent's,
  /// or its place in the tree); equal stamps mean bit-identical world values. Never 0, never reused.
  uint64_t WorldStamp() const { return Validate(); }
  /// LocalToWorld(), WorldToLocal() and Rotation() together with WorldStamp(), from one walk up the chain.
  /// The reference holds until the next read of a transform whose chain has changed.
  const Mat4& LocalToWorld(uint64_t& stamp) const {
    stamp = Validate();
    return cache_.world;
  }
  const Mat4& WorldToLocal(uint64_t& stamp) const;
  /// Like WorldStamp(), for Rotation() alone: it stays while only positions or scales change.
  uint64_t RotationStamp() const {
    Validate();
    return cache_.rotationStamp;
  }
  /// Rotation() together with RotationStamp().
  const Quat& Rotation(uint64_t& rotationStamp) const {
    Validate();
    rotationStamp = cache_.rotationStamp;
    return ValidatedRotation();
  }

 private:
  // The world values are cached. The local fields are written directly all over the game, so there is no
  // setter to invalidate on: each read checks the cache against the local values it was built from, bit
  // for bit, up the whole chain. That check is far cheaper than rebuilding the matrices, and what it
  // returns is exactly what a fresh walk would compute (same operations on the same inputs).
  uint64_t Validate() const;
  static uint64_t ValidateBelow(const Transform* parent, const Transform* const* chain, int depth);
  static uint64_t CheckDown(const Transform* parent, uint64_t parentStamp, const Transform* const* chain, int depth);
  // Out of line, so that the check above stays small enough to cost next to nothing when all is current.
  [[gnu::noinline]] uint64_t Rebuild(const Transform* parent, uint64_t parentStamp) const;
  const Mat4& World() const;
  const Mat4& WorldInverse() const;
  const Quat& WorldRotation() const;
  // These two need the chain validated just before.
  const Mat4& ValidatedInverse() const;
  const Quat& ValidatedRotation() const;

  struct Cache {
    Vec3 position;  // the local values `world` was built from
    Quat rotation;
    Vec3 scale;
    const Transform* parent = nullptr;
    uint64_t parentStamp = 0;
    uint64_t parentRotationStamp = 0;
    uint64_t stamp = 0;  // 0: nothing cached
    uint64_t rotationStamp = 0;  // changes only with the rotations up the chain
    Mat4 world;
    Mat4 inverse;
    Quat worldRotation;
    bool hasInverse = false;
    bool hasRotation = false;
  };

  friend class GameObject;
  GameObject* owner_;
  Transform* parent_ = nullptr;  // the transform of owner_->parent(), kept by GameObject: read on every walk
  mutable Cache cache_;
};

}  // namespace vn
