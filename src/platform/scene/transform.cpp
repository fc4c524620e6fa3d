#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace vn {

namespace {
// Stamps are unique across all transforms of a thread (a game's transforms stay on its thread), so a
// transform freed and another made at its address never passes for its predecessor.
thread_local uint64_t nextStamp = 0;
uint64_t NextStamp() { return ++nextStamp; }

}  // namespace

Transform::~Transform() {
  const std::vector<TransformWatcher*> watchers = std::move(watchers_);
  for (TransformWatcher* w : watchers) w->TransformGone(*this);
}

void Transform::AddWatcher(TransformWatcher* watcher) {
  CleanedUnder();
  if (watcher && std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end()) watchers_.push_back(watcher);
}

void Transform::RemoveWatcher(TransformWatcher* watcher) {
  watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

void Transform::MarkTree(uint8_t flags) {
  dirty_ |= flags;
  TellWatchers();
  if ((allChildrenHave_ & flags) != flags) MarkChildren(flags);
}

void Transform::MarkChildren(uint8_t flags) {
  if (!owner_) return;
  bool watched = false;
  for (const auto& child : owner_->children()) {
    Transform& t = child->transform;
    if ((t.dirty_ & flags) != flags) {
      t.MarkTree(flags);
    } else {
      t.TellWatchers();
    }
    watched |= !t.watchers_.empty();
  }
  if (!watched) allChildrenHave_ |= flags;
}

void Transform::ParentChanged() {
  CleanedUnder();
  MarkReshaped(ROTATION_DIRTY);
}

void Transform::Rebuild() const {
  const Transform* p = parent_;
  if (p) p->Update();
  const uint64_t parentStamp = p ? p->stamp_ : 0;
  // A parent rebuilt (or another parent) has another stamp, which rules the shortcut out below it.
  if (!(dirty_ & SHAPE_DIRTY) && stamp_ != 0 && builtParentStamp_ == parentStamp) {
    // Only the position changed (a beat moving along its line): of parent * TRS only the translation column
    // depends on it. That column is worked out as Mat4's product does it, term by term in the same order,
    // so it comes out bit for bit the same as the whole product would.
    // Under a parent that only translates, each term but the position's own and the parent's offset is a
    // product with an exact 0 or 1: the sum is the same number (a zero may differ in sign).
    const Vec3 t = localPosition_;
    if (!p) {
      world_.m[12] = t.x;
      world_.m[13] = t.y;
      world_.m[14] = t.z;
      world_.m[15] = 1;
    } else if (p->translationOnly_) {
      world_.m[12] = t.x + p->world_.m[12];
      world_.m[13] = t.y + p->world_.m[13];
      world_.m[14] = t.z + p->world_.m[14];
    } else {
      const float tk[4] = {t.x, t.y, t.z, 1.0f};
      for (int row = 0; row < 4; ++row) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += p->world_.m[k * 4 + row] * tk[k];
        world_.m[12 + row] = sum;
      }
    }
    stamp_ = NextStamp();
  } else {
    const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    world_ = p ? p->world_ * local : local;
    stamp_ = NextStamp();
    shapeStamp_ = stamp_;
    const float* m = world_.m;
    translationOnly_ = m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 0 && m[4] == 0 && m[5] == 1 && m[6] == 0 &&
                       m[7] == 0 && m[8] == 0 && m[9] == 0 && m[10] == 1 && m[11] == 0 && m[15] == 1;
  }
  builtParentStamp_ = parentStamp;
  CleanedUnder();
  dirty_ &= static_cast<uint8_t>(~(WORLD_DIRTY | SHAPE_DIRTY));
  dirty_ |= INVERSE_DIRTY;
}

void Transform::RebuildRotation() const {
  const Transform* p = parent_;
  worldRotation_ = p ? (p->WorldRotation() * localRotation_).Normalized() : localRotation_;
  rotationStamp_ = NextStamp();
  dirty_ &= static_cast<uint8_t>(~ROTATION_DIRTY);
  CleanedUnder();
}

void Transform::RebuildInverse() const {
  Update();
  if (dirty_ & INVERSE_DIRTY) {
    inverse_ = world_.InverseAffine();
    dirty_ &= static_cast<uint8_t>(~INVERSE_DIRTY);
    CleanedUnder();
  }
}

Vec3 Transform::Position() const {
  const Transform* p = parent();
  return p ? p->World().MultiplyPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->WorldInverse().MultiplyPoint(world) : world);
}

Quat Transform::Rotation() const {
  const Transform* p = parent();
  return p ? (p->WorldRotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  SetLocalRotation(p ? (p->WorldRotation().Inverse() * world).Normalized() : world);
}

Vec3 Transform::LossyScale() const {
  const Transform* p = parent();
  return p ? p->LossyScale().Scaled(localScale_) : localScale_;
}

}  // namespace vn
