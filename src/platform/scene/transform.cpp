#include "platform/scene/transform.h"

#include "platform/scene/bit_compare.h"
#include "platform/scene/game_object.h"

namespace vn {

namespace {
// Stamps are unique across all transforms, so a transform freed and another made at its address never
// passes for its predecessor. Main-thread only, like the scene.
uint64_t NextStamp() {
  static uint64_t next = 0;
  return ++next;
}

}  // namespace

uint64_t Transform::Validate() const {
  // Up to the root, then each level checked on the way down (a loop: this runs for every world read).
  constexpr int MAX_DEPTH = 32;
  const Transform* chain[MAX_DEPTH];
  int depth = 0;
  const Transform* top = this;
  for (;;) {
    chain[depth++] = top;
    const Transform* p = top->parent();
    if (!p) break;
    if (depth == MAX_DEPTH) return ValidateBelow(p, chain, depth);  // a deep tree: the rest recursively
    top = p;
  }
  return CheckDown(nullptr, 0, chain, depth);
}

uint64_t Transform::ValidateBelow(const Transform* p, const Transform* const* chain, int depth) {
  return CheckDown(p, p->Validate(), chain, depth);
}

uint64_t Transform::CheckDown(const Transform* parent, uint64_t parentStamp, const Transform* const* chain, int depth) {
  for (int i = depth - 1; i >= 0; --i) {
    const Transform* t = chain[i];
    const Cache& c = t->cache_;
    const uint64_t changed = BitDifference(c.position, t->localPosition) | BitDifference(c.rotation, t->localRotation) |
                             BitDifference(c.scale, t->localScale);
    if (changed == 0 && c.parentStamp == parentStamp && c.parent == parent && c.stamp != 0) {
      parentStamp = c.stamp;
    } else {
      parentStamp = t->Rebuild(parent, parentStamp);
    }
    parent = t;
  }
  return parentStamp;
}

uint64_t Transform::Rebuild(const Transform* p, uint64_t parentStamp) const {
  Cache& c = cache_;
  // The world rotation depends on the rotations up the chain only: a beat that moves keeps it.
  const uint64_t parentRotationStamp = p ? p->cache_.rotationStamp : 0;
  if (c.stamp == 0 || c.parent != p || c.parentRotationStamp != parentRotationStamp ||
      !SameBits(c.rotation, localRotation)) {
    c.hasRotation = false;
    c.rotationStamp = NextStamp();
  }
  if (c.stamp != 0 && c.parent == p && c.parentStamp == parentStamp && SameBits(c.rotation, localRotation) &&
      SameBits(c.scale, localScale)) {
    // Only the position changed (a beat moving along its line): of parent * TRS only the translation column
    // depends on it. That column is worked out as Mat4's product does it, term by term in the same order,
    // so it comes out bit for bit the same as the whole product would.
    const float t[4] = {localPosition.x, localPosition.y, localPosition.z, 1.0f};
    for (int row = 0; row < 4; ++row) {
      if (!p) {
        c.world.m[12 + row] = t[row];
        continue;
      }
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += p->cache_.world.m[k * 4 + row] * t[k];
      c.world.m[12 + row] = sum;
    }
  } else {
    Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
    c.world = p ? p->cache_.world * local : local;
  }
  c.position = localPosition;
  c.rotation = localRotation;
  c.scale = localScale;
  c.parent = p;
  c.parentStamp = parentStamp;
  c.parentRotationStamp = parentRotationStamp;
  c.hasInverse = false;
  c.stamp = NextStamp();
  return c.stamp;
}

const Mat4& Transform::World() const {
  Validate();
  return cache_.world;
}

const Mat4& Transform::ValidatedInverse() const {
  if (!cache_.hasInverse) {
    cache_.inverse = cache_.world.InverseAffine();
    cache_.hasInverse = true;
  }
  return cache_.inverse;
}

const Mat4& Transform::WorldInverse() const {
  Validate();
  return ValidatedInverse();
}

const Mat4& Transform::WorldToLocal(uint64_t& stamp) const {
  stamp = Validate();
  return ValidatedInverse();
}

const Quat& Transform::ValidatedRotation() const {
  if (!cache_.hasRotation) {
    const Transform* p = cache_.parent;
    cache_.worldRotation = p ? (p->ValidatedRotation() * localRotation).Normalized() : localRotation;
    cache_.hasRotation = true;
  }
  return cache_.worldRotation;
}

const Quat& Transform::WorldRotation() const {
  Validate();
  return ValidatedRotation();
}

Vec3 Transform::Position() const {
  const Transform* p = parent();
  return p ? p->World().MultiplyPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition = p ? p->WorldInverse().MultiplyPoint(world) : world;
}

Quat Transform::Rotation() const {
  const Transform* p = parent();
  return p ? (p->WorldRotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  localRotation = p ? (p->WorldRotation().Inverse() * world).Normalized() : world;
}

Vec3 Transform::LossyScale() const {
  const Transform* p = parent();
  return p ? p->LossyScale().Scaled(localScale) : localScale;
}

}  // namespace vn
